// SPDX-License-Identifier: MIT
#pragma once

#include "widgets/PageBase.h"

class DataGrid;
class Metronome;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
class TCheckObj;
class TDataset;
class TfrmName;
class TfrmRep;

// The Repertoire page: the selected band's songs in the selected configuration.
class RepertoirePage : public PageBase
{
    Q_OBJECT
public:
    // Groups and configuration titles are named through `names`; `check` is
    // the required-field checker of the repertoire dialog.
    RepertoirePage(AppContext &context, TfrmName &names, TCheckObj &check, QWidget *parent = nullptr);

    bool refresh() override;
    void entered() override;
    void left() override;

    // Fills cbconfig with the band's configurations and selects the current one.
    void loadConfigurations();

    void sbtnWeb1Click();
    // The metronome sbM01 plays; until it is handed over the button stays up.
    void setMetronome(Metronome *metronome) { m_metronome = metronome; }
    void sbM01Click();
    void Dset1AfterScroll();
    void cbRFilterChange();
    // Search on Enter: by code, or by a part of the title.
    void edRSKeyUp(int key);
    void cbSearch2Change();
    void btnRaddClick();
    void btnRmodClick();
    void btnRDelClick();
    void cbconfigChange();
    void btncaddClick();
    void btncmodClick();
    void btncdelClick();
    // The band's repertoire in the configuration as a workbook.
    void btnRExcelClick();

    TfrmRep *frmRep = nullptr;

    TDataset *Dset1 = nullptr;
    DataGrid *dbGrid1 = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QGroupBox *GroupBox4 = nullptr;
    QGroupBox *GroupBox9 = nullptr;
    QComboBox *cbSearch2 = nullptr;
    QLineEdit *edRS = nullptr;
    QComboBox *cbRFilter = nullptr;
    QComboBox *cbconfig = nullptr;
    QToolButton *btnRadd = nullptr;
    QToolButton *btnRmod = nullptr;
    QToolButton *btnRDel = nullptr;
    QToolButton *btnRExcel = nullptr;
    QToolButton *sbtnWeb1 = nullptr;
    QToolButton *sbM01 = nullptr;
    QToolButton *btncadd = nullptr;
    QToolButton *btncmod = nullptr;
    QToolButton *btncdel = nullptr;

protected:
    void loadBandLists() override { loadConfigurations(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Selects the configuration `id` in cbconfig and makes it the current one.
    void chooseConfiguration(const QString &id);
    // Switches the group filter to the group shown in cbRFilter ("*": off).
    // The rows of the band and configuration shown, of one group or (null) all.
    bool openRows(const QVariant &groupId);
    void applyGroupFilter();

    TfrmName &m_names;
    Metronome *m_metronome = nullptr;
};
