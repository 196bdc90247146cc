// SPDX-License-Identifier: MIT
#include "catalogue/MemberOps.h"

#include "store/Statement.h"
#include "store/Transaction.h"

#include "catalogue/OpsSupport.h"

namespace MemberOps {

namespace {
// Null texts are bound as NULL; names are stored as typed, empty included.
QString text(const QString &s)
{
    // A null string becomes an empty one before binding, so names are compared and stored as empty
    // text.
    return s.isNull() ? QStringLiteral("") : s;
}
} // namespace

TDBList list(TDBMaint &db, BandId bandId)
{
    return db.SelectList(QStringLiteral("*"),
                         QStringLiteral("SELECT Members.id as ID ,  Members.sname || ' ' || Members.fname  as NAME  "
                                        "FROM Members INNER JOIN Memberof ON Members.id = Memberof.member_id where "
                                        "memberof.band_id=? order by (Members.sname || ' ' || Members.fname) collate LOCALE"),
                         QStringLiteral("ID"), QStringLiteral("NAME"), {bandId}).value;
}

TDBList otherBandsList(TDBMaint &db, BandId bandId)
{
    // Ids below 0 are reserved rows and are skipped. Sorting by id after the name keeps people of
    // equal names in a fixed order.
    return db.SelectList(QString(),
                         QStringLiteral("select id, sname || ' ' || fname as name from members where id>=0 and id "
                                        "not in (select member_id from memberof where band_id=?) order by name collate LOCALE, id"),
                         QStringLiteral("ID"), QStringLiteral("NAME"), {bandId}).value;
}

ResultOf<MemberNames> names(TDBMaint &db, int memberId)
{
    Statement q(db, QStringLiteral("select sname, fname, nname from members where id=?"));
    q.bindAll({memberId});
    // A row gives the names. Done, meaning no such id, is refused. Any other step outcome fails
    // with the statement's error.
    switch (q.step()) {
    case Statement::Row:
        return ResultOf<MemberNames>::of({q.columnValue(0).toString(), q.columnValue(1).toString(),
                                          q.columnValue(2).toString()});
    case Statement::Done:
        return Result::refused();
    default:
        return Result::failed(q.error());
    }
}

ResultOf<int> countInBand(TDBMaint &db, BandId bandId, const QString &sname, const QString &fname)
{
    // ucase is applied to both the column and the bound value, so "Smith" matches "SMITH".
    return db.RecordCount(QStringLiteral("select members.id from members inner join memberof on "
                                         "memberof.member_id=members.id where memberof.band_id=? and "
                                         "ucase(members.sname)=ucase(?) and ucase(members.fname)=ucase(?)"),
                          {bandId, text(sname), text(fname)});
}

Result add(TDBMaint &db, BandId bandId, const MemberNames &n, int *memberId)
{
    int id = -1;
    const Result r = inTransaction(db, [&] {
        const ResultOf<int> inBand = countInBand(db, bandId, n.sname, n.fname);
        if (!inBand.ok())
            return Result(inBand);
        // A band member with these names already exists, so nothing is written.
        if (inBand.value != 0)
            return Result::refused();
        // The same person in another band (or in none) is linked, never doubled.
        const ResultOf<QString> existing =
            db.FirstRowText(QStringLiteral("select id from members where id>=0 and ucase(sname)=ucase(?) and "
                                           "ucase(fname)=ucase(?) order by id"),
                            {text(n.sname), text(n.fname)});
        if (!existing.ok())
            return Result(existing);
        // An empty look-up turns into 0 here. The branch below replaces it with a fresh id.
        id = existing.value.toInt();
        OpsSupport::Statements statements;
        if (existing.value.isEmpty()) {
            // One more than the highest member id (the reserved ones included).
            const ResultOf<int> next = OpsSupport::nextId(db, "members", 0);
            if (!next.ok())
                return Result(next);
            id = next.value;
            statements.append({QStringLiteral("insert into members (id,fname,sname,nname) values (?,?,?,?)"),
                               {id, text(n.fname), text(n.sname), text(n.nname)}});
        }
        // Both a new person and an existing one are linked to the band by this row.
        statements.append({QStringLiteral("insert into memberof (band_id,member_id) values(?,?)"), {bandId, id}});
        return OpsSupport::execAll(db, statements);
    });
    if (r.ok() && memberId)
        *memberId = id;
    return r;
}

Result link(TDBMaint &db, BandId bandId, int memberId)
{
    const ResultOf<MemberNames> n = names(db, memberId);
    // Only an engine failure passes through as Failed. A missing person is turned into a refusal
    // below.
    if (n.outcome == Result::Failed)
        return n;
    // Negative ids are reserved rows and are never linked to a band.
    if (!n.ok() || memberId < 0)
        return Result::refused();
    // The check goes by names, not by id, so a different person with the same names in the band
    // also blocks the link.
    const ResultOf<int> inBand = countInBand(db, bandId, n.value.sname, n.value.fname);
    if (!inBand.ok())
        return inBand;
    if (inBand.value != 0)
        return Result::refused();
    return db.ExecSql(QStringLiteral("insert into memberof (band_id,member_id) values(?,?)"), {bandId, memberId});
}

Result edit(TDBMaint &db, int memberId, const MemberNames &n)
{
    return db.ExecSql(QStringLiteral("update members set fname=?, sname=?, nname=? where id=?"),
                      {text(n.fname), text(n.sname), text(n.nname), memberId});
}

Result remove(TDBMaint &db, BandId bandId, int memberId)
{
    return inTransaction(db, [&] {
        // The count of all the member's bands is taken before anything is deleted. It decides
        // below whether this was his last band.
        const ResultOf<int> bands =
            db.RecordCount(QStringLiteral("select band_id from memberof where member_id=?"), {memberId});
        if (!bands.ok())
            return Result(bands);
        const ResultOf<int> inThisBand = db.RecordCount(
            QStringLiteral("select band_id from memberof where member_id=? and band_id=?"), {memberId, bandId});
        if (!inThisBand.ok())
            return Result(inThisBand);
        // Removing a member the band does not have is refused without changes.
        if (inThisBand.value == 0)
            return Result::refused();
        const QVariantList m{memberId};
        // Only this band's configurations lose him as a singer: his other bands keep him.
        OpsSupport::Statements statements{
            {QStringLiteral("update songcfg set singer_id=-3 where singer_id=? and repcfg_id in (select id from repcfg "
                            "where band_id=?)"),
             {memberId, bandId}},
            {QStringLiteral("delete from memberof where member_id=? and band_id=?"), {memberId, bandId}},
        };
        // With one band or none left, his devices' settings rows go first, then his devices. Then
        // his person row goes, while id>=0 keeps reserved rows.
        if (bands.value <= 1) {
            statements.append({QStringLiteral("delete from dev_settings where device_id in (select id from devices where "
                                              "member_id=?)"),
                               m});
            statements.append({QStringLiteral("delete from devices where member_id=?"), m});
            statements.append({QStringLiteral("delete from members where id=? and id>=0"), m});
        }
        return OpsSupport::execAll(db, statements);
    });
}

} // namespace MemberOps
