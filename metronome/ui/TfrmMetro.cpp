// SPDX-License-Identifier: MIT
#include "metronome/ui/TfrmMetro.h"

#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "widgets/Captions.h"
#include "widgets/TRadioGroup.h"
#include "metronome/Metronome.h"

#include <QHBoxLayout>

#include <algorithm>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The stored values are item indexes, 0 for Yes and 1 for No; countIn holds the number of bars, 0
// to 2.
const QString AccBeatKey = QStringLiteral("accBeat");
const QString SubDivKey = QStringLiteral("subDiv");
const QString CountInKey = QStringLiteral("countIn");

TRadioGroup *yesNoGroup(QWidget *parent, const char *name, const QString &title)
{
    auto *group = new TRadioGroup(parent);
    group->setObjectName(QLatin1String(name));
    group->setTitle(title);
    // The item order matters: isYes and the stored settings both treat index 0 as Yes.
    group->setItems({ QStringLiteral("Yes"), QStringLiteral("No") });
    return group;
}

// Only the first item is Yes; no choice at all counts as No.
bool isYes(const TRadioGroup *group)
{
    return group->itemIndex() == 0;
}

} // namespace

// Building the dialog already reads the settings and hands the choices and the count-in to the
// metronome, whether or not the dialog is ever shown.
TfrmMetro::TfrmMetro(const Texts &texts, Settings &settings, Metronome &metronome, QWidget *parent)
    : QDialog(parent), m_texts(texts)
    , m_settings(settings)
    , m_metronome(metronome)
{
    setObjectName(QStringLiteral("frmMetro"));
    setWindowTitle(QStringLiteral("Metronome setup"));
    rgAccBeat = yesNoGroup(this, "rgAccBeat", QStringLiteral("Beat"));
    rgSubDiv = yesNoGroup(this, "rgSubDiv", QStringLiteral("Subdivision"));
    rgCountIn = new TRadioGroup(this);
    rgCountIn->setObjectName(QStringLiteral("rgCountIn"));
    rgCountIn->setItems({QStringLiteral("None"), QStringLiteral("One bar"), QStringLiteral("Two bars")});
    btnOk = new QPushButton(QStringLiteral("Close"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    auto *groups = new QHBoxLayout;
    groups->addWidget(rgAccBeat);
    groups->addWidget(rgSubDiv);
    groups->addWidget(rgCountIn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(btnOk, 0, Qt::AlignRight);

    // The stored choices are in force from the start of a run, not only after
    // the dialog has been shown once.
    rgAccBeat->setItemIndex(m_settings.readInt(AccBeatKey, 1));
    // A missing setting reads as 1, so accent and subdivision start as No.
    rgSubDiv->setItemIndex(m_settings.readInt(SubDivKey, 1));
    // The count-in is clamped to the three items, so an out-of-range stored value still selects
    // None, One bar or Two bars.
    rgCountIn->setItemIndex(std::clamp(m_settings.readInt(CountInKey, 0), 0, 2));
    m_metronome.setChoices(choices());
    m_metronome.setCountInBars(rgCountIn->itemIndex());
}

ClickChoices TfrmMetro::choices() const
{
    // ClickChoices is initialised in field order: accent first, then subdivision.
    return ClickChoices { isYes(rgAccBeat), isYes(rgSubDiv) };
}

void TfrmMetro::showEvent(QShowEvent *event)
{
    // FormShow runs before the base show, so the captions and the count-in are in place when the
    // dialog appears.
    FormShow();
    QDialog::showEvent(event);
}

void TfrmMetro::FormShow()
{
    // Captions of the language, and both choices as stored.
    ApplyCaptions(this, m_texts, &m_settings);
    rgCountIn->setTitle(m_texts.Text("countIn"));
    rgCountIn->setItems({m_texts.Text("countInNone"), m_texts.Text("countInOne"), m_texts.Text("countInTwo")});
    rgCountIn->setItemIndex(std::clamp(m_settings.readInt(CountInKey, 0), 0, 2));
    btnOk->setFocus();
}

void TfrmMetro::runSetup()
{
    exec(); // Close and Esc alike keep what is chosen
    // Yes is written as 0 and No as 1, the inverse of the bool, matching the item indexes the
    // constructor reads back.
    m_settings.writeInt(AccBeatKey, isYes(rgAccBeat) ? 0 : 1);
    m_settings.writeInt(SubDivKey, isYes(rgSubDiv) ? 0 : 1);
    // An index below 0 (no item chosen) is stored and applied as no count-in.
    m_settings.writeInt(CountInKey, std::max(0, rgCountIn->itemIndex()));
    // The metronome gets the new choices only after the dialog closes; a click track that is
    // already playing keeps its old template until the next play.
    m_metronome.setChoices(choices());
    m_metronome.setCountInBars(std::max(0, rgCountIn->itemIndex()));
}
