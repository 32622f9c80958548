/*
 * A navigation bar of checkable tool buttons, one per item, held in an exclusive QButtonGroup
 * whose ids equal the item indexes. The first displayCount items are large buttons with text
 * beside the icon, stacked in a column; the rest are icon-only buttons in a row below. Every added
 * item and every change to the display count rebuilds both rows through relayout. A click records
 * the active index and emits itemClicked with it.
 */
#include "ui/shell/NxOutlookBar.h"

#include "core/Dpi.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace ov {

NxOutlookBar::NxOutlookBar(QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("NxOutlookBar1"));
    m_group->setExclusive(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(1);
    m_largeLayout = new QVBoxLayout;
    m_largeLayout->setSpacing(1);
    m_smallLayout = new QHBoxLayout;
    m_smallLayout->setSpacing(1);
    outer->addLayout(m_largeLayout);
    outer->addLayout(m_smallLayout);
    // idClicked comes from clicks; setActiveIndex checks a button without passing through here, so
    // it emits no itemClicked.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        m_activeIndex = id;
        emit itemClicked(id);
    });
}

NxOutlookBar::~NxOutlookBar() = default;

int NxOutlookBar::addItem(const QIcon &icon, const QString &text)
{
    // The new index equals the count before adding, and it serves as the button group id and the
    // position in m_buttons.
    const int index = count();
    auto *b = new QToolButton(this);
    b->setObjectName(QStringLiteral("NxOutlookBar1Item%1").arg(index));
    b->setIcon(icon);
    b->setText(text);
    b->setToolTip(text);
    b->setCheckable(true);
    b->setAutoRaise(true);
    m_group->addButton(b, index);
    m_buttons << b;
    relayout();
    return index;
}

void NxOutlookBar::setItemText(int index, const QString &text)
{
    if (QToolButton *b = itemButton(index)) {
        b->setText(text);
        b->setToolTip(text);
    }
}

QString NxOutlookBar::itemText(int index) const
{
    const QToolButton *b = itemButton(index);
    return b ? b->text() : QString();
}

void NxOutlookBar::setDisplayCount(int count)
{
    // A negative count is treated as zero, making every item small; a count above the number of
    // items makes all of them large.
    m_displayCount = qMax(0, count);
    relayout();
}

bool NxOutlookBar::isLargeItem(int index) const
{
    // Example: five items with display count 3 give large items 0 to 2 and small items 3 and 4.
    return index >= 0 && index < count() && index < m_displayCount;
}

void NxOutlookBar::setActiveIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    m_activeIndex = index;
    // In the exclusive group, checking this button unchecks the previously active one.
    m_buttons.at(index)->setChecked(true);
}

QToolButton *NxOutlookBar::itemButton(int index) const
{
    return index >= 0 && index < count() ? m_buttons.at(index) : nullptr;
}

void NxOutlookBar::relayout()
{
    // Empty both rows (the buttons stay children of the bar), then place
    // every button by its index.
    for (QLayout *layout : { static_cast<QLayout *>(m_largeLayout), static_cast<QLayout *>(m_smallLayout) }) {
        // takeAt removes and deletes only the layout items, including the stretch added by the
        // previous pass, so stretches do not pile up; the buttons themselves are added again
        // below.
        while (QLayoutItem *item = layout->takeAt(0))
            delete item;
    }
    // Icon sizes and the large-button height are recomputed from the bar's vertical logical DPI on
    // each relayout.
    const int dpi = logicalDpiY();
    const int largeIcon = IconSizeForDpi(24, dpi);
    const int smallIcon = IconSizeForDpi(16, dpi);
    for (int i = 0; i < count(); ++i) {
        QToolButton *b = m_buttons.at(i);
        if (isLargeItem(i)) {
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setIconSize(QSize(largeIcon, largeIcon));
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            b->setMinimumHeight(ScaleForDpi(32, dpi));
            m_largeLayout->addWidget(b);
        } else {
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setIconSize(QSize(smallIcon, smallIcon));
            b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            // Resetting the minimum height undoes the large height when an item moves from the
            // column to the small row.
            b->setMinimumHeight(0);
            m_smallLayout->addWidget(b);
        }
    }
    // The small buttons sit at the left of their row.
    m_smallLayout->addStretch(1);
}

} // namespace ov
