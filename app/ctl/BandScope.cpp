// SPDX-License-Identifier: MIT
#include "app/ctl/BandScope.h"

#include "app/ctl/Ctl.h"
#include "catalogue/ConfigurationOps.h"
#include "catalogue/ExportQueries.h"

namespace Ctl {

// Fills `scope` in order and stops at the first miss. A band id that does not convert, or that
// names no band, leaves the name empty and fails. A null `config` (no --config) takes the
// configuration ConfigurationOps::chosenFor picks; an empty but non-null one is checked as given
// and fails.
bool resolveBandScope(TDBMaint &db, Settings &settings, const QString &band, const QString &config,
                      BandScope &scope)
{
    scope.band = BandId::fromVariant(band);
    scope.bandName = scope.band.isValid() ? ExportQueries::bandName(db, scope.band) : QString();
    if (scope.bandName.isEmpty()) {
        failWith(QStringLiteral("No band with the id %1.").arg(band));
        return false;
    }
    scope.config = config.isNull() ? ConfigurationOps::chosenFor(db, settings, scope.band) : config;
    if (!ExportQueries::isConfigurationOf(db, scope.band, scope.config)) {
        failWith(QStringLiteral("The band has no configuration with the id %1.").arg(scope.config));
        return false;
    }
    return true;
}

} // namespace Ctl
