#pragma once

#include <QMainWindow>

namespace ov {

// The main window: a frame that owns the stores and module widgets and
// routes commands between them.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmMain)

public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    static QString applicationTitle();
};

} // namespace ov
