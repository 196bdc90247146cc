// SPDX-License-Identifier: MIT
#pragma once

#include <QThread>

// Imports a restored document on its own connection to the database file (a
// connection belongs to the thread that opened it) and hands the report back
// through reportReady, which reaches the main thread queued.
class TRestoreDbThread : public QThread
{
    Q_OBJECT
public:
    TRestoreDbThread(const QString &databaseFile, const QString &document, QObject *parent = nullptr);

signals:
    void reportReady(const QString &report);

protected:
    void run() override;

private:
    QString m_databaseFile;
    QString m_document;
};
