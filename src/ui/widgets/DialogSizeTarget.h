#pragma once

#include "core/Layout.h"

#include <QDialog>

namespace ov {

// A dialog's size as the layout file keeps it; only a window in its normal
// state has a size worth keeping.
class DialogSizeTarget final : public FormSizeTarget
{
public:
    explicit DialogSizeTarget(QDialog &dialog)
        : m_dialog(dialog)
    { }
    int width() const override { return m_dialog.width(); }
    int height() const override { return m_dialog.height(); }
    bool isNormalState() const override
    {
        return !(m_dialog.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    }
    void setWidth(int width) override { m_dialog.resize(width, m_dialog.height()); }
    void setHeight(int height) override { m_dialog.resize(m_dialog.width(), height); }

private:
    QDialog &m_dialog;
};

} // namespace ov
