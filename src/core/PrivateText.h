#pragma once

class QTextDocument;

namespace ov {

// A document whose words must leave no trace outside its own file: the text
// of an encrypted note. Spelling learns no corrections from it; nothing of it
// goes into a word list unless the user adds a word by hand.
void SetPrivateText(QTextDocument *document, bool on);
bool IsPrivateText(const QTextDocument *document);

} // namespace ov
