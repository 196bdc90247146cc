// SPDX-License-Identifier: MIT
#include "base/Settings.h"
#include "testsupport/TestHome.h"

#include <QFile>
#include <QTest>

class TstSettings : public QObject
{
    Q_OBJECT
private slots:
    void sectionAndKeyNames_matchWithoutCase();
    void missingFile_givesDefaults_andFirstWriteCreatesIt();
    void garbageLines_areIgnored_restIsRead();
    void readOnlyFile_writesFailSilently_andKeepsFile();
    void writeThrough_isVisibleToAFreshReader();
    void badInteger_givesDefault();
};

// Section and key names differ only in case between the write and the read, and both must resolve
// to the same entry.
void TstSettings::sectionAndKeyNames_matchWithoutCase()
{
    TestHome home;
    Settings s(home.file(QStringLiteral("quorvel.ini")));
    QVERIFY(s.writeString(QStringLiteral("SETTINGS"), QStringLiteral("Server"), QStringLiteral("127.0.0.1.5000")));
    QCOMPARE(s.readString(QStringLiteral("settings"), QStringLiteral("SERVER"), QString()),
             QStringLiteral("127.0.0.1.5000"));
    // The form without a section name writes into the Settings section, as the fresh reader's
    // explicit "Settings" lookup shows.
    QVERIFY(s.writeInt(QStringLiteral("ixband"), 3));
    QCOMPARE(s.readInt(QStringLiteral("IXBAND"), 0), 3);
    // Both spellings address one section: the file holds it once.
    Settings fresh(s.fileName());
    QCOMPARE(fresh.readInt(QStringLiteral("Settings"), QStringLiteral("ixBand"), -1), 3);
    QFile f(s.fileName());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Only one header beginning with "[S" exists. This shows that "SETTINGS" and the default
    // section were merged rather than written twice.
    QCOMPARE(text.count("[S"), 1);
}

// Reading from a file that does not exist returns the given defaults and does not create the file.
// Only the first write creates it.
void TstSettings::missingFile_givesDefaults_andFirstWriteCreatesIt()
{
    TestHome home;
    const QString file = home.file(QStringLiteral("quorvel.ini"));
    Settings s(file);
    QCOMPARE(s.readInt(QStringLiteral("ixRbKeynote"), 1), 1);
    QCOMPARE(s.readString(QStringLiteral("lastuser"), QStringLiteral("admin")), QStringLiteral("admin"));
    QVERIFY(!QFile::exists(file));
    QVERIFY(s.writeInt(QStringLiteral("lastPageIndex"), 2));
    QVERIFY(QFile::exists(file));
}

void TstSettings::garbageLines_areIgnored_restIsRead()
{
    TestHome home;
    const QString file = home.file(QStringLiteral("quorvel.ini"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Only the [Settings] section is read. The key before any header, the binary junk, the line
    // without "=", the empty key and the "[[broken" header are all skipped. lastuser after the
    // broken header still counts as part of Settings.
    f.write("no section yet=1\n\x01\x02 binary junk\n[Settings]\nthis line has no equals sign\n=novalue\n"
            "ixBand=4\n[[broken\nlastuser=kata\n");
    f.close();
    Settings s(file);
    QCOMPARE(s.readInt(QStringLiteral("ixBand"), 0), 4);
    QCOMPARE(s.readString(QStringLiteral("lastuser"), QString()), QStringLiteral("kata"));
    // A key that appears before any section header is not found in Settings, so the default "d"
    // comes back.
    QCOMPARE(s.readString(QStringLiteral("no section yet"), QStringLiteral("d")), QStringLiteral("d"));
}

// With the file made read-only, writeInt reports failure instead of raising an error, and a fresh
// reader still sees the old value 1.
void TstSettings::readOnlyFile_writesFailSilently_andKeepsFile()
{
    TestHome home;
    const QString file = home.file(QStringLiteral("quorvel.ini"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\nixBand=1\n");
    f.close();
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    Settings s(file);
    QVERIFY(!s.writeInt(QStringLiteral("ixBand"), 9));
    Settings fresh(file);
    QCOMPARE(fresh.readInt(QStringLiteral("ixBand"), 0), 1);
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// The second write replaces the first. A reader opened afterwards, using a different case for the
// key, sees 14. No file named like the settings file plus ".tmp" is left beside it.
void TstSettings::writeThrough_isVisibleToAFreshReader()
{
    TestHome home;
    Settings a(home.file(QStringLiteral("quorvel.ini")));
    a.writeString(QStringLiteral("Repcfg_3"), QStringLiteral("12"));
    a.writeString(QStringLiteral("Repcfg_3"), QStringLiteral("14"));
    Settings b(a.fileName());
    QCOMPARE(b.readString(QStringLiteral("repcfg_3"), QString()), QStringLiteral("14"));
    QVERIFY(!QFile::exists(a.fileName() + QStringLiteral(".tmp")));
}

// A stored value that is not a number makes readInt return the caller's default, here 7.
void TstSettings::badInteger_givesDefault()
{
    TestHome home;
    Settings s(home.file(QStringLiteral("quorvel.ini")));
    s.writeString(QStringLiteral("ixList"), QStringLiteral("abc"));
    QCOMPARE(s.readInt(QStringLiteral("ixList"), 7), 7);
}

// A GUI-less main: these checks need no widgets, only a core application.
QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
