#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

namespace ov {

// The navigation bar of the main window: one button per module. The first
// "display count" items are large buttons with icon and text, stacked; the
// rest are small icon buttons in one row beneath them. Exactly one item is
// active.
class NxOutlookBar : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NxOutlookBar)

public:
    // Icon and button sizes follow the DPI; called again when it changes.
    void applyDpi() { relayout(); }
    explicit NxOutlookBar(QWidget *parent = nullptr);
    ~NxOutlookBar() override;

    // Appends an item and returns its index.
    int addItem(const QIcon &icon, const QString &text);
    int count() const { return static_cast<int>(m_buttons.size()); }

    void setItemText(int index, const QString &text);
    QString itemText(int index) const;

    // How many items show as large buttons (0 or more; more than the items
    // shows all large).
    void setDisplayCount(int count);
    int displayCount() const { return m_displayCount; }
    bool isLargeItem(int index) const;

    // Marks the item as active without emitting itemClicked.
    void setActiveIndex(int index);
    int activeIndex() const { return m_activeIndex; }

    // The item's button, for the frame's key navigation and for tests.
    QToolButton *itemButton(int index) const;

signals:
    // The user chose an item.
    void itemClicked(int index);

private:
    void relayout();

    QList<QToolButton *> m_buttons;
    QButtonGroup *m_group = nullptr;
    QVBoxLayout *m_largeLayout = nullptr;
    QHBoxLayout *m_smallLayout = nullptr;
    int m_displayCount = 9;
    int m_activeIndex = -1;
};

} // namespace ov
