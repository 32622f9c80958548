/*
 * Shows and edits a font choice for text notes. setChoice copies a FontChoice into the controls,
 * choice() reads them back, and any change to a control rebuilds the preview from choice(). The
 * colour is tracked apart from the other values. m_colorGiven records whether setChoice got a
 * valid colour, and choice() returns a colour only if one was given or the button reports a
 * choice. accept checks choice() with FontChoiceValid and closes only when it passes.
 */
#include "ui/richtext/TdlgFont.h"

#include "core/MessageBox.h"
#include "documents/richtext/RichTextCommands.h"
#include "ui/widgets/DialogButtons.h"
#include "ui/richtext/EditDialogParts.h"
#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ov {

namespace {

// Makes a check box with a translated label and an object name.
QCheckBox *checkBox(int text, const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(GetText(text), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

TdlgFont::TdlgFont(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TdlgFont"));
    ApplyInterfaceFont(this);
    setWindowTitle(GetText(2158));

    m_family = new QFontComboBox(this);
    m_family->setObjectName(QStringLiteral("cmbFontName"));
    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("cmbFontSize"));
    // The size box is editable, so a size that is not in the list, such as 10.5, can be typed.
    m_size->setEditable(true);
    m_size->addItems(FontSizeChoices());
    auto *form = new QFormLayout;
    form->addRow(GetText(2158), m_family);
    form->addRow(GetText(2730), m_size);

    auto *effects = new QGroupBox(GetText(2731), this);
    m_bold = checkBox(2012, "cbBold", effects);
    m_italic = checkBox(2013, "cbItalic", effects);
    m_underline = checkBox(2014, "cbUnderline", effects);
    m_strikeOut = checkBox(2135, "cbStrikeout", effects);
    m_color = new OvColorButton(GetText(2227), effects);
    m_color->setObjectName(QStringLiteral("pbColor"));
    auto *grid = new QGridLayout(effects);
    grid->addWidget(m_bold, 0, 0);
    grid->addWidget(m_italic, 0, 1);
    grid->addWidget(m_underline, 1, 0);
    grid->addWidget(m_strikeOut, 1, 1);
    grid->addWidget(m_color, 2, 0);

    auto *previewBox = new QGroupBox(GetText(2732), this);
    m_preview = new QLabel(QStringLiteral("AaBbYyZz 123"), previewBox);
    m_preview->setObjectName(QStringLiteral("lblPreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumSize(260, 60);
    auto *previewLayout = new QVBoxLayout(previewBox);
    previewLayout->addWidget(m_preview);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(effects);
    layout->addWidget(previewBox);
    layout->addLayout(OkCancelRow(this, OkButtonStyle::Bold));

    connect(m_family, &QFontComboBox::currentFontChanged, this, &TdlgFont::updatePreview);
    connect(m_size, &QComboBox::currentTextChanged, this, &TdlgFont::updatePreview);
    for (QCheckBox *box : { m_bold, m_italic, m_underline, m_strikeOut })
        connect(box, &QCheckBox::toggled, this, &TdlgFont::updatePreview);
    connect(m_color, &OvColorButton::colorChosen, this, &TdlgFont::updatePreview);
}

TdlgFont::~TdlgFont() = default;

void TdlgFont::setChoice(const FontChoice &choice)
{
    // setCurrentFont selects the closest family the box knows. setEditText then shows the exact
    // name given, so choice(), which reads the text, returns that name unchanged.
    m_family->setCurrentFont(QFont(choice.family));
    m_family->setEditText(choice.family);
    // The size is written as text: 10.5 shows as "10.5" and 12.0 as "12".
    m_size->setEditText(QString::number(choice.pointSize));
    m_bold->setChecked(choice.bold);
    m_italic->setChecked(choice.italic);
    m_underline->setChecked(choice.underline);
    m_strikeOut->setChecked(choice.strikeOut);
    m_colorGiven = choice.color.isValid();
    // Without a given colour, the button shows the palette's text colour. choice() still leaves
    // the colour invalid unless the button reports a choice.
    m_color->setColor(m_colorGiven ? choice.color : palette().color(QPalette::Text));
    updatePreview();
}

FontChoice TdlgFont::choice() const
{
    FontChoice c;
    c.family = m_family->currentText().trimmed();
    bool ok = false;
    // Text that is not a number, such as "12pt" or an empty field, gives a size of 0, which is
    // below 1.
    c.pointSize = m_size->currentText().trimmed().toDouble(&ok);
    if (!ok)
        c.pointSize = 0;
    c.bold = m_bold->isChecked();
    c.italic = m_italic->isChecked();
    c.underline = m_underline->isChecked();
    c.strikeOut = m_strikeOut->isChecked();
    if (m_colorGiven || m_color->chosen())
        c.color = m_color->color();
    return c;
}

void TdlgFont::updatePreview()
{
    const FontChoice c = choice();
    QFont font(c.family);
    // Only sizes from 1 to kMaxFontPointSize are applied, and the preview is capped at 72 points:
    // a size of 200 previews at 72. A size of 0 keeps QFont's default size.
    if (c.pointSize >= 1 && c.pointSize <= kMaxFontPointSize)
        font.setPointSizeF(std::min(c.pointSize, 72.0));
    font.setBold(c.bold);
    font.setItalic(c.italic);
    font.setUnderline(c.underline);
    font.setStrikeOut(c.strikeOut);
    m_preview->setFont(font);
    QPalette palette = m_preview->palette();
    // The preview uses the button's colour even when choice() would leave the colour invalid.
    palette.setColor(QPalette::WindowText, m_color->color());
    m_preview->setPalette(palette);
}

void TdlgFont::accept()
{
    if (!FontChoiceValid(choice())) {
        ShowMessage(MessageKind::Information, GetText(2733));
        return;
    }
    QDialog::accept();
}

} // namespace ov
