/*
 * Shows and edits the list style of text notes. Each row of the style list stores its
 * QTextListFormat style in Qt::UserRole, with 0 meaning no list, and settings() reads that value
 * back from the current row. setSettings selects the matching row and fills in the prefix and
 * suffix. styleChanged enables those two fields only for numbered styles. accept checks settings()
 * with ListSettingsValid before closing, and the constructor ends by loading a default
 * ListSettings.
 */
#include "ui/richtext/TdlgBulletsNumbering.h"

#include "core/MessageBox.h"
#include "ui/widgets/DialogButtons.h"
#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QTextListFormat>
#include <QVBoxLayout>

namespace ov {

namespace {

// One row of the style list: the value stored in the row and the number of its translated label.
struct StyleEntry
{
    int style;
    int text;
};

// The rows in display order. The Qt list styles listed here are all negative, so 0 can mean no
// list without clashing with any of them.
constexpr StyleEntry kStyles[] = {
    { 0, 2752 },
    { QTextListFormat::ListDisc, 2753 },
    { QTextListFormat::ListCircle, 2754 },
    { QTextListFormat::ListSquare, 2755 },
    { QTextListFormat::ListDecimal, 2756 },
    { QTextListFormat::ListLowerAlpha, 2757 },
    { QTextListFormat::ListUpperAlpha, 2758 },
    { QTextListFormat::ListLowerRoman, 2759 },
    { QTextListFormat::ListUpperRoman, 2760 },
};

} // namespace

TdlgBulletsNumbering::TdlgBulletsNumbering(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TdlgBulletsNumbering"));
    ApplyInterfaceFont(this);
    setWindowTitle(GetText(2522));

    m_styles = new QListWidget(this);
    m_styles->setObjectName(QStringLiteral("lstListStyle"));
    for (const StyleEntry &entry : kStyles) {
        auto *item = new QListWidgetItem(GetText(entry.text), m_styles);
        item->setData(Qt::UserRole, entry.style);
    }
    m_prefix = new QLineEdit(this);
    m_prefix->setObjectName(QStringLiteral("dfPrefix"));
    m_suffix = new QLineEdit(this);
    m_suffix->setObjectName(QStringLiteral("dfSuffix"));
    // Both fields accept at most 10 characters.
    for (QLineEdit *edit : { m_prefix, m_suffix })
        edit->setMaxLength(10);
    auto *form = new QFormLayout;
    form->addRow(GetText(2761), m_prefix);
    form->addRow(GetText(2762), m_suffix);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_styles);
    layout->addLayout(form);
    layout->addLayout(OkCancelRow(this, OkButtonStyle::Bold));
    connect(m_styles, &QListWidget::currentRowChanged, this, &TdlgBulletsNumbering::styleChanged);
    connect(m_styles, &QListWidget::itemDoubleClicked, this, &TdlgBulletsNumbering::accept);
    // Loading defaults also runs styleChanged, so the prefix and suffix fields start enabled or
    // disabled to match the selected style.
    setSettings(ListSettings());
}

TdlgBulletsNumbering::~TdlgBulletsNumbering() = default;

void TdlgBulletsNumbering::setSettings(const ListSettings &settings)
{
    int row = 0;
    // If the style matches no row, row 0 (no list) stays selected.
    for (int i = 0; i < m_styles->count(); ++i) {
        if (m_styles->item(i)->data(Qt::UserRole).toInt() == settings.style)
            row = i;
    }
    m_styles->setCurrentRow(row);
    m_prefix->setText(settings.prefix);
    // For a style without numbers the suffix field is set to ".". For example, a note that has a
    // bullet list shows ".", and choosing a numbering style then keeps "." as the suffix unless
    // the user edits it.
    m_suffix->setText(IsNumberedListStyle(settings.style) ? settings.suffix : QStringLiteral("."));
    styleChanged();
}

ListSettings TdlgBulletsNumbering::settings() const
{
    ListSettings s;
    const QListWidgetItem *item = m_styles->currentItem();
    // When no row is current, the style counts as 0 (no list).
    s.style = item ? item->data(Qt::UserRole).toInt() : 0;
    if (IsNumberedListStyle(s.style)) {
        s.prefix = m_prefix->text();
        s.suffix = m_suffix->text();
    } else {
        s.suffix.clear();
    }
    return s;
}

void TdlgBulletsNumbering::styleChanged()
{
    const QListWidgetItem *item = m_styles->currentItem();
    const bool numbered = item && IsNumberedListStyle(item->data(Qt::UserRole).toInt());
    m_prefix->setEnabled(numbered);
    m_suffix->setEnabled(numbered);
}

void TdlgBulletsNumbering::accept()
{
    if (!ListSettingsValid(settings())) {
        ShowMessage(MessageKind::Information, GetText(2751));
        return;
    }
    QDialog::accept();
}

} // namespace ov
