// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/ConfigurationOps.h"
#include "context/AppContext.h"

// Selects a band as the window does: with the configuration it starts with.
// `bandId` as text: empty for no band.
inline void selectBand(AppContext &context, const QString &bandId)
{
    const BandId band = BandId::fromVariant(bandId);
    context.selectBand(band, band.isValid() ? ConfigurationOps::chosenFor(context.db(), context.settings(), band)
                                            : QString());
}
