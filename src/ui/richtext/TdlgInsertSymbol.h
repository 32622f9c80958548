#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QFontComboBox;
class QLabel;
class QTableWidget;

namespace ov {

// A range of characters the symbol dialog offers.
struct SymbolSubset
{
    const char *name; // the Unicode block's name, the same in every language
    char32_t first;
    char32_t last;
};
QList<SymbolSubset> SymbolSubsets();
// The characters of a subset that can be shown: printable, no blanks or
// control characters, no unassigned code points.
QList<char32_t> SymbolCharacters(const SymbolSubset &subset);

// The symbol dialog of text notes (title text 2253): a font
// (`cmbFontName`), a subset (`cmbSubset`) and the grid of its characters
// (`grdSymbols`); the code of the current one shows in `lblCode`. Insert
// (`pbInsert`, text 2054) or a double click closes it with the current
// character; Close (`pbClose`, 1010) cancels.
class TdlgInsertSymbol : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgInsertSymbol)

public:
    explicit TdlgInsertSymbol(QWidget *parent = nullptr);
    ~TdlgInsertSymbol() override;

    void setFontFamily(const QString &family);
    QString fontFamily() const;
    // The chosen character as text (one or two UTF-16 units); empty when
    // none is chosen.
    QString symbol() const;
    // Selects a subset and a character of it (tests, last use).
    bool selectSymbol(char32_t code);

    void accept() override;

private:
    void fillGrid();
    void currentChanged();

    QFontComboBox *m_font = nullptr;
    QComboBox *m_subset = nullptr;
    QTableWidget *m_grid = nullptr;
    QLabel *m_code = nullptr;
};

} // namespace ov
