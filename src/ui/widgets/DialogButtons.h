#pragma once

class QDialog;
class QHBoxLayout;

namespace ov {

enum class OkButtonStyle { Plain, Bold };

// The OK (`pbOK`, text 1003, the default button) and Cancel (`pbCancel`,
// 1004) buttons at the right of a row, connected to the dialog's accept()
// and reject(), its own where it overrides them.
QHBoxLayout *OkCancelRow(QDialog *dialog, OkButtonStyle style = OkButtonStyle::Plain);

} // namespace ov
