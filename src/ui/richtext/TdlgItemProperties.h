#pragma once

#include <QDialog>
#include <QSizeF>

class QCheckBox;
class QSpinBox;

namespace ov {

// The properties of a picture in a text note (title text 2526): the size
// it is shown at in pixels (`dfWidth`, `dfHeight`), kept in proportion while
// `cbKeepProportions` is on; `pbOriginalSize` goes back to the picture's
// own size.
class TdlgItemProperties : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgItemProperties)

public:
    explicit TdlgItemProperties(QWidget *parent = nullptr);
    ~TdlgItemProperties() override;

    // The size shown now and the picture's own size (empty when unknown).
    void setSizes(const QSizeF &shown, const QSizeF &natural);
    QSizeF pictureSize() const;

private:
    void widthChanged(int width);
    void heightChanged(int height);

    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    QCheckBox *m_keep = nullptr;
    QSizeF m_natural;
    double m_ratio = 1; // width / height
    bool m_updating = false;
};

} // namespace ov
