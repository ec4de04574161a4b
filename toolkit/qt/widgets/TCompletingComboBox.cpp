#include "TCompletingComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QWheelEvent>

#include "ControlKeys.h"
#include "ListCompletion.h"
#include "TByteLimitedEdit.h"

namespace {

// Qt's comparison without regard to case, on whole characters of any script.
std::optional<std::size_t> QtCaselessPrefix(std::string_view entry, std::string_view candidate)
{
    const QString entryText = QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
    const QString candidateText = QString::fromUtf8(candidate.data(), static_cast<qsizetype>(candidate.size()));
    if (!entryText.startsWith(candidateText, Qt::CaseInsensitive))
        return std::nullopt;
    return entryText.left(candidateText.size()).toStdString().size();
}

// Some Japanese faces draw the underscore below the line height their metrics give, where a
// row of just that height cuts it off; the rows get this much more, the text in their middle.
constexpr int kListRowExtraHeight = 3;

// Draws the list's entries as Qt's own delegate does, in rows tall enough for their text.
class TListRowDelegate : public QAbstractItemDelegate {
public:
    TListRowDelegate(QAbstractItemDelegate* drawing, QObject* parent)
        : QAbstractItemDelegate(parent)
        , drawing(drawing)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        drawing->paint(painter, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return drawing->sizeHint(option, index) + QSize(0, kListRowExtraHeight);
    }

private:
    QAbstractItemDelegate* drawing;  // belongs to the combo box
};

} // namespace

TCompletingComboBox::TCompletingComboBox(QWidget* parent)
    : QComboBox(parent)
    , edit(new TByteLimitedEdit(this))
{
    setLineEdit(edit);
    // Qt's completer would pick entries on its own terms; the list completion here replaces it.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    // Qt's default also gives the focus to a combo box under the turning wheel.
    setFocusPolicy(Qt::StrongFocus);
    edit->installEventFilter(this);
    view()->installEventFilter(this);
    view()->setItemDelegate(new TListRowDelegate(view()->itemDelegate(), this));
}

void TCompletingComboBox::SetByteLimit(int bytes)
{
    edit->SetByteLimit(bytes);
}

void TCompletingComboBox::SetItems(const QStringList& items)
{
    const QString text = currentText();
    clear();
    addItems(items);
    setCurrentIndex(-1);
    setEditText(text);
    setMaxVisibleItems(qMax(1, count()));
}

bool TCompletingComboBox::CompleteTypedText(const QString& typed)
{
    if (edit->isReadOnly())
        return false;
    const QString front = edit->hasSelectedText() ? edit->text().left(edit->selectionStart()) : edit->text();
    std::vector<std::string> items;
    for (int i = 0; i < count(); ++i)
        items.push_back(itemText(i).toStdString());
    const std::optional<TCompletion> completion =
        CompleteFromList(front.toStdString(), typed.toStdString(), items, QtCaselessPrefix);
    if (!completion)
        return false;
    const QString text = QString::fromStdString(completion->text);
    const qsizetype restStart = QString::fromStdString(completion->text.substr(0, completion->selectionStart)).size();
    // Through the edit's own insert, so that undo takes the completion back in one step.
    edit->selectAll();
    edit->insert(text);
    if (restStart == text.size())
        edit->setCursorPosition(restStart);
    else
        edit->setSelection(restStart, text.size() - restStart);
    return true;
}

void TCompletingComboBox::showPopup()
{
    // The list starts on the text's own entry. One that matches only without regard to case is
    // highlighted without being made current, which would change the text's letters.
    const int exact = findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (exact >= 0 && exact != currentIndex())
        setCurrentIndex(exact);
    QComboBox::showPopup();
    if (exact >= 0)
        return;
    const int similar = findText(currentText(), Qt::MatchFixedString);
    view()->setCurrentIndex(similar >= 0 ? model()->index(similar, modelColumn()) : QModelIndex());
}

void TCompletingComboBox::TakeEntry(int row)
{
    setCurrentIndex(row);
    // Also when the row was current already but the text had been typed over since.
    edit->setText(itemText(row));
    edit->selectAll();
    emit activated(row);
    emit textActivated(itemText(row));
}

// With the list open, Enter closes it and takes the highlighted entry, Esc only closes it; no
// shortcut or default button of the window sees either key.
bool TCompletingComboBox::HandleListKey(QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!IsEnterKey(key) && key->key() != Qt::Key_Escape)
        return false;
    key->accept();
    if (event->type() == QEvent::ShortcutOverride)
        return true;
    const QModelIndex highlighted = view()->currentIndex();
    hidePopup();
    if (IsEnterKey(key) && highlighted.isValid() && (highlighted.flags() & Qt::ItemIsEnabled))
        TakeEntry(highlighted.row());
    return true;
}

void TCompletingComboBox::keyPressEvent(QKeyEvent* event)
{
    if (IsTypedText(event) && CompleteTypedText(event->text())) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TCompletingComboBox::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

bool TCompletingComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view())
        return HandleListKey(event) || QComboBox::eventFilter(watched, event);
    // Keys reach the text part directly only when it holds the focus itself.
    if (watched == edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsTypedText(key) && CompleteTypedText(key->text()))
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}
