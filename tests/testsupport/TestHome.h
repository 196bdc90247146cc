// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/ImportPipeline.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TDBMaint;

// A fresh data folder per test: QUORVEL_HOME points at it while it lives.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString dbFile() const;
    QString savingsFolder() const { return file(QStringLiteral("Savings")); }
    // An import into this home, in the tests' language (English).
    ImportOptions importOptions() const { return {savingsFolder(), Texts(Texts::English)}; }

    // Opens (creating when missing) the home's database through the program's own path.
    std::unique_ptr<TDBMaint> openDb() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
};
