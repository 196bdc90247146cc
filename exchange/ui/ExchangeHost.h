// SPDX-License-Identifier: MIT
#pragma once

class QWidget;
class Settings;
class TDBMaint;
class TNaplo;

// What the exchange needs of the main window. The main window implements it
// and hands itself to ExchangeController.
class ExchangeHost
{
public:
    virtual ~ExchangeHost() = default;

    // Parent of the exchange dialogs and message boxes.
    virtual QWidget *exchangeWindow() = 0;
    virtual TDBMaint &db() = 0;
    virtual Settings &settings() = 0;
    virtual TNaplo &log() = 0;

    // A band is selected in cb1 (export needs one).
    virtual bool hasSelectedBand() = 0;
    // The band-change handler of cb1.
    virtual void bandChange() = 0;
    // After an import: reload cb1 as at start-up, select its first band and make
    // it CurrentBandId; reload cb2, select its first item and set
    // CurrentProgrammeId from it (-1 when empty); refresh the pages.
    virtual void reloadBandsSelectFirst() = 0;
};
