/*
 * Sorts key events into typed text, Enter, and arrow focus steps for the controls.
 */
#include "ControlKeys.h"

#include <QKeyEvent>

bool IsTypedText(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers commandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString text = event->text();
    // Only the first character is tested: a control character, such as the text of Tab or
    // Backspace, fails it, and Shift alone is allowed.
    return !text.isEmpty() && text.at(0).isPrint() && (event->modifiers() & commandKeys) == 0;
}

bool IsEnterKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

TFocusStep FocusStepOfArrowKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        return TFocusStep::Next;
    case Qt::Key_Left:
    case Qt::Key_Up:
        return TFocusStep::Previous;
    default:
        return TFocusStep::None;
    }
}
