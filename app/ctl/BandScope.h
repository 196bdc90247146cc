// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include <QString>

class Settings;
class TDBMaint;

namespace Ctl {

// The band a command names and its configuration: the one given, else the one
// the window would choose (the stored one, else the base one).
struct BandScope
{
    BandId band;
    QString bandName;
    QString config;
};

// `band` and `config` as the command line gives them (a band that is not a
// number is no band); false, with the reason on standard error, when the
// database has no such band or the band no such configuration.
bool resolveBandScope(TDBMaint &db, Settings &settings, const QString &band, const QString &config,
                      BandScope &scope);

} // namespace Ctl
