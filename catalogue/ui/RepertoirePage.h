// SPDX-License-Identifier: MIT
#pragma once

#include "app/ui/PageBase.h"

class DataGrid;
class Metronome;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
class TDataset;

// The Repertoire page: the selected band's songs in the selected configuration.
class RepertoirePage : public PageBase
{
    Q_OBJECT
public:
    explicit RepertoirePage(AppContext &context, QWidget *parent = nullptr);

    bool refresh() override;
    void entered() override;
    void left() override;

    void sbtnWeb1Click();
    // The metronome sbM01 plays; until it is handed over the button stays up.
    void setMetronome(Metronome *metronome) { m_metronome = metronome; }
    void sbM01Click();
    void Dset1AfterScroll();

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

private:
    Metronome *m_metronome = nullptr;
};
