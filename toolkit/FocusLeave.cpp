/*
 * Decides whether a focus move raises OnExit; a move onto the same control never does.
 */
#include "FocusLeave.h"

bool RaisesOnExit(const TFocusMove& move)
{
    if (!move.withinWindow || !move.formTakesExitEvents)
        return false;
    if (move.left == nullptr || move.entered == nullptr || move.left == move.entered)
        return false;
    return static_cast<bool>(move.left->OnExit);
}
