#pragma once

// Fixtures shared by the widget tests: those of SettingsFixtures.h, and
// selecting text in an editor.

#include "support/SettingsFixtures.h"

#include <QTextCursor>
#include <QTextEdit>

namespace ov::test {

// Selects the text from `from` to `to` (the caret at `to`).
inline void SelectText(QTextEdit &editor, int from, int to)
{
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

} // namespace ov::test
