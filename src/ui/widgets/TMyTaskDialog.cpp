/*
 * Runs the modal task dialog: the setters only record header, message, captions, options, input
 * text and sizing, and prepare() turns them into child widgets and fixed geometry once, when first
 * shown. The static operations each fill a local instance, call exec() and, except showText(),
 * read pressedButton(), chosenOption() or inputText() afterwards. Layout runs top to bottom in
 * DPI-scaled pixels: header, icon beside message, options or input line, then right-aligned
 * buttons. Every close other than a button press passes through reject(), which refuses it unless
 * an allowed Esc was pressed. Arrow keys and option labels reach selectOption() through the event
 * filter.
 */
#include "ui/widgets/TMyTaskDialog.h"

#include "core/AppInfo.h"
#include "core/Dpi.h"
#include "core/TaskMarkup.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace ov {

namespace {

// Client width before the buttons ask for more; the large variant is 640 x 480.
constexpr int kNormalWidth = 450;
constexpr int kLargeWidth = 640;
constexpr int kLargeHeight = 480;
// Bounds for the message area's height before DPI scaling; content taller than the maximum gets a
// vertical scroll bar instead.
constexpr int kMinMessageHeight = 30;
constexpr int kMaxMessageHeight = 400;
// Padding on each side of a button caption, the narrowest button and the gap between buttons and
// at the row's right end, all before scaling.
constexpr int kButtonPadding = 15;
constexpr int kMinButtonWidth = 75;
constexpr int kButtonGap = 13;
constexpr int kMinButtonHeight = 25;

// Strips mnemonic markers so captions compare by visible text: an escaped "&&" is parked as \x01
// while single ampersands are removed, then restored as one "&"; for example "&Save && Exit"
// becomes "Save & Exit".
QString withoutMnemonics(QString caption)
{
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    return caption;
}

// Information, and any value the switch doesn't list, falls through to the information icon.
QStyle::StandardPixmap pixmapFor(TMyTaskDialog::Icon icon)
{
    switch (icon) {
    case TMyTaskDialog::Icon::Question:
        return QStyle::SP_MessageBoxQuestion;
    case TMyTaskDialog::Icon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case TMyTaskDialog::Icon::Information:
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}

} // namespace

// A top-most dialog ignores owner and gets no parent, relying on the stay-on-top hint instead.
TMyTaskDialog::TMyTaskDialog(QWidget *owner, bool topMost)
    : QDialog(topMost ? nullptr : owner)
    , m_topMost(topMost)
{
    setObjectName(QStringLiteral("TMyTaskDialog"));
    setWindowTitle(ApplicationTitle());
    if (topMost)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);

    m_pnlHeader = new QWidget(this);
    m_pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    m_pnlHeader->setAutoFillBackground(true);
    // Auto-fill with the Base role paints the header panel in the palette's base colour, setting
    // it off from the window background.
    m_pnlHeader->setBackgroundRole(QPalette::Base);
    m_lblHeader = new QLabel(m_pnlHeader);
    m_lblHeader->setObjectName(QStringLiteral("lblHeader"));
    m_lblHeader->setTextFormat(Qt::RichText);
    m_lblHeader->setWordWrap(true);
    m_lblHeader->setOpenExternalLinks(true);
    QFont bold = m_lblHeader->font();
    bold.setBold(true);
    m_lblHeader->setFont(bold);

    m_lblIcon = new QLabel(this);
    m_lblIcon->setObjectName(QStringLiteral("lblIcon"));

    m_memMessage = new QTextBrowser(this);
    m_memMessage->setObjectName(QStringLiteral("memMessage"));
    m_memMessage->setFrameShape(QFrame::NoFrame);
    m_memMessage->setOpenExternalLinks(true);
    // Scroll bars start off; prepare() turns the vertical one on only for a message above the
    // maximum height or for the large variant.
    m_memMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Zero margin makes the document height measured in prepare() equal the content height.
    m_memMessage->document()->setDocumentMargin(0);
    QPalette memoPalette = m_memMessage->palette();
    // Base set to the window colour makes the read-only message blend into the dialog rather than
    // look like an edit field.
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Window));
    m_memMessage->setPalette(memoPalette);

    m_pnlOptions = new QWidget(this);
    m_pnlOptions->setObjectName(QStringLiteral("pnlOptions"));
    m_dfInput = new QLineEdit(m_pnlOptions);
    m_dfInput->setObjectName(QStringLiteral("dfInput"));
    // The input line always exists but is shown only when prepare() finds an input value.
    m_dfInput->hide();
    // Holds the radio options; prepare() gives them ids 1..n.
    m_optionGroup = new QButtonGroup(this);

    m_pnlButtons = new QWidget(this);
    m_pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
}

TMyTaskDialog::~TMyTaskDialog() = default;

// --- operations -------------------------------------------------------------

void TMyTaskDialog::showText(
    QWidget *owner, const QString &header, const QString &text, Prompter::TextSize size, bool topMost)
{
    TMyTaskDialog dlg(owner, topMost);
    dlg.setHeader(header);
    dlg.setMessage(text);
    dlg.setButtons({ taskDialogCaptions().ok });
    // Without this, Esc would close only if a button caption matched the standard cancelling
    // caption.
    dlg.setEscapeAllowed(true);
    dlg.setLarge(size == Prompter::TextSize::Large);
    dlg.exec();
}

int TMyTaskDialog::chooseButton(
    QWidget *owner, const QString &header, const QString &text, const QStringList &buttons)
{
    TMyTaskDialog dlg(owner);
    dlg.setIcon(Icon::Question);
    dlg.setHeader(header);
    dlg.setMessage(text);
    dlg.setButtons(buttons);
    dlg.exec();
    // -1 only when the dialog closed without a button, which reject() allows just after an allowed
    // Esc.
    return dlg.pressedButton();
}

int TMyTaskDialog::chooseOption(
    QWidget *owner, const QString &header, const QString &text, const QStringList &options, int selectedIndex)
{
    TMyTaskDialog dlg(owner);
    dlg.setIcon(Icon::Question);
    dlg.setHeader(header);
    dlg.setMessage(text);
    dlg.setOptions(options, selectedIndex);
    dlg.setButtons({ taskDialogCaptions().ok, taskDialogCaptions().cancel });
    dlg.exec();
    // Button 1 is OK; Cancel or an allowed Esc gives -1, so the selection counts only when
    // confirmed.
    return dlg.pressedButton() == 1 ? dlg.chosenOption() : -1;
}

bool TMyTaskDialog::askText(QWidget *owner, const QString &header, const QString &prompt, QString &text,
    std::optional<QPoint> screenPos)
{
    TMyTaskDialog dlg(owner);
    dlg.setIcon(Icon::Question);
    dlg.setHeader(header);
    dlg.setMessage(prompt);
    dlg.setInputText(text);
    dlg.setButtons({ taskDialogCaptions().ok, taskDialogCaptions().cancel });
    dlg.setScreenPosition(screenPos);
    dlg.exec();
    // text is written only after OK, so Cancel or Esc leaves the caller's string as it was.
    if (dlg.pressedButton() != 1)
        return false;
    text = dlg.inputText();
    return true;
}

// --- set-up -----------------------------------------------------------------

void TMyTaskDialog::setHeader(const QString &header)
{
    m_header = header;
}

void TMyTaskDialog::setMessage(const QString &text)
{
    m_message = text;
}

void TMyTaskDialog::setButtons(const QStringList &captions)
{
    m_buttonCaptions = captions;
}

void TMyTaskDialog::setOptions(const QStringList &captions, int selectedIndex)
{
    m_optionCaptions = captions;
    // Stored 1-based to match the button-group ids; an out-of-range index, including -1, falls
    // back to the first option. E.g. index 2 of three gives 3, index 5 gives 1.
    m_chosenOption = (selectedIndex >= 0 && selectedIndex < captions.size()) ? selectedIndex + 1 : 1;
}

void TMyTaskDialog::setInputText(const QString &text)
{
    // Any value, even an empty string, makes prepare() and layoutOptions() use the input line in
    // place of the options.
    m_input = text;
}

void TMyTaskDialog::setLarge(bool large)
{
    m_large = large;
}

void TMyTaskDialog::setScreenPosition(std::optional<QPoint> pos)
{
    m_screenPos = pos;
}

void TMyTaskDialog::setIcon(Icon icon)
{
    m_icon = icon;
}

void TMyTaskDialog::setEscapeAllowed(bool allowed)
{
    m_escAllowedAlways = allowed;
}

QString TMyTaskDialog::inputText() const
{
    // Reads the widget, so it reflects the user's edits; before prepare() copies m_input into it
    // the line is still empty.
    return m_dfInput->text();
}

// Esc is allowed when set explicitly, or when some button caption equals the standard cancel
// caption once mnemonics are stripped from both, so "&Cancel" matches "Cancel". An empty cancel
// caption never matches, so empty button captions can't count as cancelling.
bool TMyTaskDialog::escapeAllowed() const
{
    if (m_escAllowedAlways)
        return true;
    const QString cancel = withoutMnemonics(taskDialogCaptions().cancel);
    if (cancel.isEmpty())
        return false;
    return std::any_of(m_buttonCaptions.cbegin(), m_buttonCaptions.cend(),
        [&](const QString &caption) { return withoutMnemonics(caption) == cancel; });
}

// --- layout -----------------------------------------------------------------

int TMyTaskDialog::px(int pixels) const
{
    // Every layout constant passes through here, scaled for the widget's vertical logical DPI.
    return ScaleForDpi(pixels, logicalDpiY());
}

void TMyTaskDialog::buildMessage()
{
    // Rebuilds the message from the parsed mark-up runs, inserting each with its own character
    // format, in order.
    QTextDocument *doc = m_memMessage->document();
    doc->clear();
    QTextCursor cursor(doc);
    // The alpha byte is forced to opaque on the RGB constant.
    const QColor highlight = QColor::fromRgb(QRgb(0xFF000000u | kMarkupHighlightRgb));
    for (const MarkupRun &run : ParseTaskMarkup(m_message)) {
        QTextCharFormat format;
        if (run.bold)
            format.setFontWeight(QFont::Bold);
        format.setFontItalic(run.italic);
        // A link is always underlined, whether or not its run asks for it.
        format.setFontUnderline(run.underline || !run.href.isEmpty());
        if (run.highlight)
            format.setForeground(highlight);
        if (!run.href.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorHref(run.href);
            // Set after the highlight colour, so a highlighted link still shows in the link
            // colour.
            format.setForeground(palette().link());
        }
        // insertText never interprets its text: caller data stays literal.
        cursor.insertText(run.text, format);
    }
}

// Returns the panel height: the tallest button hint, at least the minimum, plus 8 scaled pixels
// above and below. Buttons keep the widths prepare() gave them and are placed right to left, last
// first; with px returning its argument, width 450 and two 75-wide buttons put the last at x 362
// and the first at 274.
int TMyTaskDialog::layoutButtons(int clientWidth)
{
    int height = px(kMinButtonHeight);
    for (QPushButton *b : std::as_const(m_buttons))
        height = std::max(height, b->sizeHint().height());
    const int panelHeight = height + 2 * px(8);
    // Placed at the origin here; prepare() later moves the panel below the options.
    m_pnlButtons->setGeometry(0, 0, clientWidth, panelHeight);
    // Right-aligned, framed and separated by the gap, centred vertically.
    int x = clientWidth - px(kButtonGap);
    for (qsizetype i = m_buttons.size() - 1; i >= 0; --i) {
        QPushButton *b = m_buttons.at(i);
        x -= b->width();
        b->setGeometry(x, (panelHeight - height) / 2, b->width(), height);
        x -= px(kButtonGap);
    }
    return panelHeight;
}

// Returns the content height of the options panel. With an input value only the input line is
// placed and any radio options stay unpositioned; otherwise the radios stack downward with 4-pixel
// gaps.
int TMyTaskDialog::layoutOptions(int left, int clientWidth)
{
    int y = 0;
    if (m_input) {
        const int x = left + px(8);
        const int h = m_dfInput->sizeHint().height();
        // Spans from left + 8 to 24 short of the right edge, at least 40; e.g. left 52 and width
        // 450 give x 60 and width 366 at unscaled sizes.
        m_dfInput->setGeometry(x, 0, std::max(clientWidth - px(24) - x, px(40)), h);
        return h + px(4);
    }
    const int x = left + px(16);
    const int right = clientWidth - px(10);
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        QRadioButton *rb = m_options.at(i);
        // Found by object name, so the lblOption<n> numbering from prepare() must match the
        // radio's position.
        auto *label = m_pnlOptions->findChild<QLabel *>(QStringLiteral("lblOption%1").arg(i + 1));
        int h = rb->sizeHint().height();
        if (label) {
            // A radio beside a label has no text, so its hint is just the indicator; the label
            // takes the rest and its wrapped height sets the row height.
            const int indicator = rb->sizeHint().width();
            const int labelWidth = std::max(right - x - indicator, px(40));
            h = std::max(h, label->heightForWidth(labelWidth));
            rb->setGeometry(x, y, indicator, h);
            label->setGeometry(x + indicator, y, labelWidth, h);
        } else {
            // A plain radio is clipped to the room left of the right margin, but never below 40.
            rb->setGeometry(x, y, std::min(rb->sizeHint().width(), std::max(right - x, px(40))), h);
        }
        y += h + px(4);
    }
    return y;
}

// Runs once: m_prepared keeps setVisible() and an explicit call from building controls twice, so
// setters called afterwards no longer change what is shown.
void TMyTaskDialog::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;

    // Buttons, each as wide as its caption plus padding, at least the minimum.
    int rowWidth = 0;
    for (qsizetype i = 0; i < m_buttonCaptions.size(); ++i) {
        auto *b = new QPushButton(m_buttonCaptions.at(i), m_pnlButtons);
        b->setObjectName(QStringLiteral("pbTask%1").arg(i + 1));
        // Measured with mnemonic handling so the '&' markers don't count; e.g. a 40-pixel caption
        // gets 40 + 30 = 70, then raised to the 75 minimum.
        const int textWidth = b->fontMetrics().size(Qt::TextShowMnemonic, m_buttonCaptions.at(i)).width();
        b->resize(std::max(textWidth + 2 * px(kButtonPadding), px(kMinButtonWidth)), b->height());
        // One gap per button is counted, so the row width already includes the gap at its right
        // end.
        rowWidth += b->width() + px(kButtonGap);
        // Numbers are 1-based, matching pbTask<n> and pressedButton().
        connect(b, &QPushButton::clicked, this, [this, n = int(i + 1)] { buttonPressed(n); });
        // The filter lets Up and Down on a button move the option selection.
        b->installEventFilter(this);
        m_buttons.append(b);
    }
    int clientWidth = px(m_large ? kLargeWidth : kNormalWidth);
    // E.g. three 150-wide buttons give a row of 489, so the normal 450 widens to 489 + 13 + 10 =
    // 512 at unscaled sizes.
    if (rowWidth > clientWidth)
        clientWidth = rowWidth + px(kButtonGap) + px(10);

    // Options: a caption with mark-up goes into a rich-text label beside an
    // empty radio button; a plain caption is shown literally.
    for (qsizetype i = 0; i < m_optionCaptions.size(); ++i) {
        const QString &caption = m_optionCaptions.at(i);
        auto *rb = new QRadioButton(m_pnlOptions);
        rb->setObjectName(QStringLiteral("rbOption%1").arg(i + 1));
        // A formatted caption goes to a rich-text label and the radio stays textless; the label
        // gets the filter so a click on it selects the option.
        if (IsFormattedOptionCaption(caption)) {
            auto *label = new QLabel(OptionCaptionToHtml(caption), m_pnlOptions);
            label->setObjectName(QStringLiteral("lblOption%1").arg(i + 1));
            label->setTextFormat(Qt::RichText);
            label->setWordWrap(true);
            label->installEventFilter(this);
        } else {
            // Doubling '&' keeps a literal ampersand from becoming a mnemonic, so "A & B" shows as
            // written.
            rb->setText(QString(caption).replace(u'&', QStringLiteral("&&")));
        }
        rb->installEventFilter(this);
        // Group id equals the 1-based option number, so idClicked can store it straight into
        // m_chosenOption.
        m_optionGroup->addButton(rb, int(i + 1));
        m_options.append(rb);
    }
    connect(m_optionGroup, &QButtonGroup::idClicked, this, [this](int id) { m_chosenOption = id; });
    if (!m_options.isEmpty())
        m_options.at(m_chosenOption - 1)->setChecked(true);

    if (m_input) {
        m_dfInput->setText(*m_input);
        m_dfInput->show();
        m_dfInput->installEventFilter(this);
        // With an input line the first button becomes default, so Enter in the field presses it;
        // in askText that is OK.
        if (!m_buttons.isEmpty()) {
            m_defaultButton = m_buttons.first();
            m_defaultButton->setDefault(true);
        }
    }

    // Header.
    int headerHeight = 0;
    if (m_header.isEmpty()) {
        m_pnlHeader->hide();
    } else {
        m_lblHeader->setText(TaskMarkupToHtml(m_header));
        const int labelWidth = clientWidth - 2 * px(10);
        const int labelHeight = m_lblHeader->heightForWidth(labelWidth);
        m_lblHeader->setGeometry(px(10), px(8), labelWidth, labelHeight);
        // The label wraps at the client width less 10 on each side; the panel adds 8 above and
        // below it.
        headerHeight = labelHeight + 2 * px(8);
        m_pnlHeader->setGeometry(0, 0, clientWidth, headerHeight);
        m_pnlHeader->show();
    }

    // Icon and message.
    const int iconSize = IconSizeForDpi(32, logicalDpiY());
    m_lblIcon->setPixmap(style()->standardIcon(pixmapFor(m_icon), nullptr, this).pixmap(iconSize, iconSize));
    const int top = headerHeight + px(10);
    m_lblIcon->setGeometry(px(10), top, iconSize, iconSize);
    // The message starts 10 right of the icon, which sits 10 from the left edge.
    const int messageLeft = px(10) + iconSize + px(10);
    const int messageWidth = clientWidth - messageLeft - px(10);

    int messageHeight = 0;
    if (m_message.isEmpty()) {
        m_memMessage->hide();
        // The icon sits beside the message, so it goes too when there is none.
        m_lblIcon->hide();
    } else {
        buildMessage();
        QTextDocument *doc = m_memMessage->document();
        // The width is set first so the height read next is measured for the width the message
        // will actually get.
        doc->setTextWidth(messageWidth);
        // Lines times line height, as laid out for this width.
        const int contentHeight = int(std::ceil(doc->size().height()));
        // E.g. 600 pixels of content is capped at 400 with a scroll bar; 12 pixels is raised to
        // 30.
        if (contentHeight > px(kMaxMessageHeight)) {
            messageHeight = px(kMaxMessageHeight);
            m_memMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        } else {
            messageHeight = std::max(contentHeight, px(kMinMessageHeight));
        }
    }

    const bool optionsVisible = m_input || !m_options.isEmpty();
    const int optionsHeight = optionsVisible ? layoutOptions(messageLeft, clientWidth) : 0;
    m_pnlOptions->setVisible(optionsVisible);
    const int buttonsHeight = layoutButtons(clientWidth);

    // Everything but the message: header, 10 above the message and above the buttons, 4 below the
    // message, buttons and options. E.g. no header, a 41-pixel button row and no options give 65;
    // a 30-pixel message makes the window 95 high.
    const int fixedHeight = headerHeight + 2 * px(10) + px(4) + buttonsHeight + optionsHeight;
    if (m_large && !m_message.isEmpty()) {
        // The large variant gives the message all the room there is.
        messageHeight = std::max(px(kLargeHeight) - fixedHeight, px(kMinMessageHeight));
        // Replaces an AlwaysOn policy set above, since the height now comes from the window rather
        // than the content.
        m_memMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    // The large window is at least 480 scaled pixels high; the normal one is exactly the sum of
    // its parts.
    const int clientHeight
        = m_large ? std::max(px(kLargeHeight), fixedHeight + messageHeight) : fixedHeight + messageHeight;

    if (!m_message.isEmpty())
        m_memMessage->setGeometry(messageLeft, top, messageWidth, messageHeight);
    const int optionsTop = top + messageHeight + px(4);
    m_pnlOptions->setGeometry(0, optionsTop, clientWidth, optionsHeight);
    // layoutButtons() already set the panel's size, so only its position changes here.
    m_pnlButtons->move(0, optionsTop + optionsHeight + px(10));
    // Fixed before placeOnScreen() so its bottom clamp uses the final height.
    setFixedSize(clientWidth, clientHeight);
    placeOnScreen();
}

// Without a requested position QDialog's own placement stands. Otherwise the dialog moves up until
// its bottom, frame included, stays 50 pixels above the main window's bottom, then down so it
// doesn't start above the available area of the screen at the requested point.
void TMyTaskDialog::placeOnScreen()
{
    if (!m_screenPos)
        return;
    QPoint pos = *m_screenPos;
    QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    if (main) {
        // Keep the prompt from running off below the main window.
        const QRect mainFrame = main->frameGeometry();
        // E.g. a main frame at top 100 and 700 high gives a limit of 750; a 200-high dialog with a
        // 30-pixel frame requested at y 600 moves to 520.
        const int limit = mainFrame.top() + mainFrame.height() - px(50);
        // Before the first show the window manager has not told our frame
        // yet; the main window's frame is the best guess for it.
        int frameExtra = frameGeometry().height() - height();
        if (frameExtra <= 0)
            frameExtra = std::max(mainFrame.height() - main->height(), 0);
        const int dialogHeight = height() + frameExtra;
        if (pos.y() + dialogHeight > limit)
            pos.setY(limit - dialogHeight);
    }
    // Looked up at the requested point, not the adjusted one; applied last, this top clamp wins
    // over the bottom clamp.
    if (const QScreen *screen = QGuiApplication::screenAt(*m_screenPos))
        pos.setY(std::max(pos.y(), screen->availableGeometry().top()));
    move(pos);
}

// --- behaviour --------------------------------------------------------------

void TMyTaskDialog::setVisible(bool visible)
{
    // Lay out before QDialog positions the window, so it centres the final size.
    if (visible && !m_prepared)
        prepare();
    QDialog::setVisible(visible);
}

// Initial focus is set on the first show only: the input line with its text selected so typing
// replaces it, else the first button.
void TMyTaskDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    if (m_input) {
        m_dfInput->setFocus(Qt::OtherFocusReason);
        m_dfInput->selectAll();
    } else if (!m_buttons.isEmpty()) {
        m_buttons.first()->setFocus(Qt::OtherFocusReason);
    }
}

// Clamps to 1..count, so the arrow keys stop at the ends rather than wrap; Down on option 3 of 3
// stays at 3. setChecked() doesn't emit idClicked, so m_chosenOption is stored here directly.
void TMyTaskDialog::selectOption(int number)
{
    if (m_options.isEmpty())
        return;
    m_chosenOption = std::clamp(number, 1, int(m_options.size()));
    m_options.at(m_chosenOption - 1)->setChecked(true);
}

void TMyTaskDialog::buttonPressed(int number)
{
    // Recorded before accept(), so the dialog closes as accepted with the number readable
    // afterwards.
    m_pressedButton = number;
    accept();
}

void TMyTaskDialog::reject()
{
    // Every close except a button press arrives here, the close box and Esc included; it proceeds
    // only after a button was pressed or keyPressEvent flagged an allowed Esc, and otherwise beeps
    // and stays open.
    if (m_pressedButton < 0 && !m_escPressed) {
        prompter().beep();
        return;
    }
    QDialog::reject();
}

void TMyTaskDialog::keyPressEvent(QKeyEvent *event)
{
    // Handled here rather than by QDialog so m_escPressed is set first; a disallowed Esc still
    // reaches reject(), which beeps.
    if (event->matches(QKeySequence::Cancel)) {
        if (escapeAllowed())
            m_escPressed = true;
        reject();
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && !m_options.isEmpty()) {
        // Up selects the previous option, Down the next.
        selectOption(m_chosenOption + (event->key() == Qt::Key_Up ? -1 : 1));
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TMyTaskDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !m_options.isEmpty()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // One rule wherever the focus is: the radio buttons' own arrow
            // handling would also move the focus between them.
            keyPressEvent(key);
            // Consumed, so the watched widget never acts on the key itself.
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName().startsWith(u"lblOption")) {
        // A formatted caption selects its option like a radio caption does.
        selectOption(watched->objectName().mid(9).toInt());
        // Not consumed, so the label still receives the release.
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ov
