#pragma once

#include "documents/richtext/RichTextTables.h"

#include <QDialog>
#include <memory>

class QSpinBox;

namespace ov {

class OvTableWidthEdit;

// The insert-table dialog of text notes (title text 2270): rows (`dfRows`),
// columns (`dfCols`) and the width (OvTableWidthEdit: `cmbWidthMode`,
// `dfWidth`).
class TdlgInsertTable : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgInsertTable)

public:
    explicit TdlgInsertTable(QWidget *parent = nullptr);
    ~TdlgInsertTable() override;

    void setValues(const NewTableSettings &values);
    NewTableSettings values() const;

private:
    QSpinBox *m_rows = nullptr;
    QSpinBox *m_columns = nullptr;
    OvTableWidthEdit *m_width = nullptr;
};

// The table properties dialog of text notes (title text 2271): border width
// (`dfBorderWidth`) and colour (`pbBorderColor`), cell padding
// (`dfCellPadding`) and spacing (`dfCellSpacing`), the width
// (OvTableWidthEdit), a background (`cbBackground`, `pbBackground`) and the
// alignment (`cmbAlignment`: left, centre, right).
class TdlgTableProperties : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgTableProperties)

public:
    explicit TdlgTableProperties(QWidget *parent = nullptr);
    ~TdlgTableProperties() override;

    void setProperties(const TableProperties &properties);
    TableProperties properties() const;

private:
    class Controls;
    std::unique_ptr<Controls> m_controls;
    TableProperties m_given;
};

} // namespace ov
