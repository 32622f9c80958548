#pragma once

#include <QWidget>

class QTextEdit;

namespace ov {

// The ruler above a text note: centimetres or inches from the text's left
// edge, with the current paragraph's first-line, left and right indents as
// markers that can be dragged.
class NoteRuler : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteRuler)

public:
    explicit NoteRuler(QTextEdit *editor, QWidget *parent = nullptr);
    ~NoteRuler() override;

    void setInches(bool inches);
    bool inches() const { return m_inches; }

    QSize sizeHint() const override;

    // Pixels per ruler unit (centimetre or inch) at the screen's resolution.
    double pixelsPerUnit() const;
    // The x position of a distance from the text's left edge (in pixels of
    // the document), and back.
    int xOfTextPosition(double documentX) const;
    double textPositionOfX(int x) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Marker { None, FirstLine, Left, Right };
    struct Indents
    {
        double firstLine = 0; // absolute position of the first line
        double left = 0;
        double right = 0; // position of the right edge of the text
    };
    Indents currentIndents() const;
    Marker markerAt(const QPoint &pos) const;
    void applyDrag(int x);

    QTextEdit *m_editor;
    bool m_inches = false;
    Marker m_dragging = Marker::None;
};

} // namespace ov
