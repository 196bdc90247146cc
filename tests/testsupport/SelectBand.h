// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/ConfigurationOps.h"
#include "context/AppContext.h"

// Selects a band as the window does: with the configuration it starts with.
inline void selectBand(AppContext &context, const QString &bandId)
{
    context.selectBand(bandId, bandId.isEmpty() ? QString()
                                                : ConfigurationOps::chosenFor(context.db(), context.settings(), bandId));
}
