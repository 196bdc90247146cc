// SPDX-License-Identifier: MIT
#include "catalogue/ui/ProfilesPage.h"

#include "context/AppContext.h"
#include "base/texts/Texts.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "widgets/Messages.h"
#include "widgets/PageWidgets.h"
#include "catalogue/ProfileOps.h"
#include "catalogue/ui/TfrmProfil.h"
#include "catalogue/ExportQueries.h"
#include "store/TDataset.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A dataset parameter from an id held as text; a missing id matches nothing.
QVariant idParam(const QString &id)
{
    // Empty or non-numeric text becomes the text "none"; a number such as "-1" parses and is
    // passed as the number -1.
    bool ok = false;
    const int n = id.toInt(&ok);
    return ok ? QVariant(n) : QVariant(QStringLiteral("none"));
}

} // namespace

ProfilesPage::ProfilesPage(AppContext &context, QWidget *parent)
    : PageBase(context, QStringLiteral("tsprofil"), parent)
{
    using namespace PageWidgets;
    // The profile dialog is made once and reused by add and modify.
    frmProfil = new TfrmProfil(texts(), this);
    Dset6 = new TDataset(context.db(), this);
    Dset6->setObjectName(QStringLiteral("Dset6"));
    // Dset6 gets its SQL here but no parameters; openProfile supplies band and profile before each
    // opening.
    Dset6->setSql(ProfileOps::datasetSql());

    GroupBox12 = group(this, "GroupBox12", QStringLiteral("Name:"));
    cbProfil = dropDown(GroupBox12, "cbProfil");
    (new QHBoxLayout(GroupBox12))->addWidget(cbProfil, 1);
    const EditButtons edit = editButtons(this, "btnPadd", "btnPmod", "btnPdel");
    btnPadd = edit.add;
    btnPmod = edit.mod;
    btnPdel = edit.del;
    btnPExcel = button(this, "btnPExcel", QStringLiteral("X"));

    auto *top = new QHBoxLayout;
    top->addWidget(GroupBox12, 2);
    for (QToolButton *b : {btnPadd, btnPmod, btnPdel, btnPExcel})
        top->addWidget(b);
    top->addStretch(1);

    DBGrid6 = new DataGrid(texts(), QStringLiteral("DBGrid6"), this);
    DBGrid6->setDataset(Dset6);
    DBGrid6->setColumns(ProfileOps::gridColumns());

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid6, 1);

    emptiedWithoutBand({Dset6, cbProfil});
    // Only a choice made by the user runs the handler, not a refill.
    connect(cbProfil, &QComboBox::activated, this, [this] {
        cbProfilChange();
        focusGrid(); // cbProfilCloseUp
    });
    connect(btnPadd, &QToolButton::clicked, this, &ProfilesPage::btnPaddClick);
    connect(btnPmod, &QToolButton::clicked, this, &ProfilesPage::btnPmodClick);
    connect(btnPdel, &QToolButton::clicked, this, &ProfilesPage::btnPdelClick);
    connect(btnPExcel, &QToolButton::clicked, this, &ProfilesPage::btnPExcelClick);

    // The fourth slot, which the Repertoire page fills with its search box, stays empty here.
    setEditControls({btnPadd, btnPmod, btnPdel, nullptr, DBGrid6});
    // The hint is shown while cbProfil has no items, and its button clicks btnPadd, so it goes
    // through the same checks.
    makeEmptyHint(DBGrid6, "emptyHintProfile", "hintNoProfile",
                  {{"btnHintNewProfile", "hintNewProfile", [this] { btnPadd->click(); }}},
                  [this] { return cbProfil->count() == 0; });
}

void ProfilesPage::loadProfileList()
{
    // A refill does not fire activated, so the first profile is chosen and shown by an explicit
    // cbProfilChange call.
    ComboList::fill(cbProfil, ProfileOps::list(context().db(), context().CurrentBandId()));
    if (cbProfil->count() > 0) {
        cbProfil->setCurrentIndex(0);
        cbProfilChange();
    } else {
        // No profile of this band: the grid shows nothing.
        m_profileId = QStringLiteral("-1");
        Dset6->close();
    }
}

bool ProfilesPage::openProfile()
{
    // The dataset is closed and its filter dropped before the parameters change; the result of
    // reopen tells the caller whether it opened.
    Dset6->close();
    Dset6->setFiltered(false);
    // Parameter order is band id, then profile id.
    Dset6->setParams({context().CurrentBandId(), idParam(m_profileId)});
    return reopen(Dset6);
}

void ProfilesPage::cbProfilChange()
{
    // An empty id, when nothing is selected, becomes "-1", as for a band with no profiles.
    m_profileId = ComboList::selectedId(cbProfil);
    if (m_profileId.isEmpty())
        m_profileId = QStringLiteral("-1");
    openProfile();
}

bool ProfilesPage::refresh()
{
    // The shown profile stays; only the band is taken again.
    return openProfile();
}

void ProfilesPage::entered()
{
    DBGrid6->setFocus();
}

void ProfilesPage::focusGrid()
{
    // Focus moves only when the page is shown.
    if (isVisible())
        DBGrid6->setFocus();
}

void ProfilesPage::btnPaddClick()
{
    // Without a band there is nothing to add a profile to.
    if (!context().hasBand())
        return;
    frmProfil->prepare(texts().Text(QStringLiteral("hntAddProfile")),
                       ProfileOps::songChoices(context().db(), context().CurrentBandId()), {}, QString());
    frmProfil->setTag(0);
    if (frmProfil->exec() == QDialog::Accepted) {
        const QString title = frmProfil->title();
        const Result r = ProfileOps::create(context().db(), context().CurrentBandId(), title,
                                                     frmProfil->checkedSongs());
        // Refused means the title exists; the list is left as it was.
        if (r.outcome == Result::Refused) {
            Messages::warning(this, texts(), texts().Text(QStringLiteral("mwProfileTitleExist")));
        } else {
            if (!r.ok())
                showEngineError(r.error);
            // Any other outcome, an error included, refills the list and looks for the new title;
            // findText gives -1 when it is missing, which qMax turns into 0, the first profile.
            ComboList::fill(cbProfil, ProfileOps::list(context().db(), context().CurrentBandId()));
            if (cbProfil->count() > 0) {
                cbProfil->setCurrentIndex(qMax(0, cbProfil->findText(title, Qt::MatchExactly)));
                cbProfilChange();
            }
        }
    }
    // Runs on cancel as well, reopening whichever profile is shown.
    refresh();
    DBGrid6->setFocus();
}

void ProfilesPage::btnPmodClick()
{
    // Modifying needs a profile in the box and an open dataset.
    if (cbProfil->count() == 0 || !Dset6->isOpen())
        return;
    // Repainting is held off while the dataset may be reopened several times; every path past this
    // point turns it back on at the end.
    DBGrid6->setUpdatesEnabled(false);
    // Id, title and position are read before the dialog, since the refill below can change the
    // box.
    const QString id = m_profileId;
    const QString title = cbProfil->currentText();
    const int index = cbProfil->currentIndex();
    frmProfil->prepare(texts().Text(QStringLiteral("hntModProfile")) + QStringLiteral(" (") + title
                           + QLatin1Char(')'),
                       ProfileOps::songChoices(context().db(), context().CurrentBandId()),
                       ProfileOps::songsOf(context().db(), context().CurrentBandId(), id), title);
    frmProfil->setTag(0);
    if (frmProfil->exec() == QDialog::Accepted) {
        const QString newTitle = frmProfil->title();
        const Result r = ProfileOps::edit(context().db(), id, newTitle, frmProfil->checkedSongs());
        if (r.outcome == Result::Refused) {
            Messages::warning(this, texts(), texts().Text(QStringLiteral("mwProfileTitleExist")));
        } else {
            if (!r.ok())
                showEngineError(r.error);
            // The list is refilled only for a new title; the old position is kept, clamped to the
            // last item, e.g. position 3 in a list of three items becomes 2.
            if (newTitle != title)
                ComboList::fill(cbProfil, ProfileOps::list(context().db(), context().CurrentBandId()));
            if (cbProfil->count() > 0) {
                cbProfil->setCurrentIndex(qMin(index, cbProfil->count() - 1));
                cbProfilChange();
            }
            refresh();
        }
    }
    DBGrid6->setUpdatesEnabled(true);
    DBGrid6->setFocus();
}

void ProfilesPage::btnPdelClick()
{
    // Deleting needs shown rows, so a profile whose grid is empty is not deleted from here.
    if (!Dset6->isOpen() || Dset6->recordCount() == 0)
        return;
    if (Messages::confirm(this, texts(), texts().Text(QStringLiteral("delProfileConfirm")))) {
        const Result r = ProfileOps::remove(context().db(), context().CurrentBandId(), m_profileId);
        // A refused removal gets no message here.
        if (!r.ok() && r.outcome != Result::Refused)
            showEngineError(r.error);
        refresh();
        // loadProfileList shows the first remaining profile, or closes Dset6 when the band has
        // none left.
        loadProfileList();
    }
    DBGrid6->setFocus();
}

void ProfilesPage::btnPExcelClick()
{
    if (!Dset6->isOpen() || Dset6->recordCount() == 0)
        return;
    TDataset rows(context().db());
    // The export reads a dataset of its own, so Dset6 and the grid stay as they are; on failure
    // that query's error is shown.
    if (!ExportQueries::openProfile(rows, context().CurrentBandId(), m_profileId)) {
        showEngineError(rows.lastError());
        return;
    }
    exportWorkbook(rows, cbProfil->currentText(), QStringLiteral("Profil"), cbProfil->currentText());
}
