// SPDX-License-Identifier: MIT
#include "catalogue/MemberOps.h"

#include "store/Transaction.h"

#include "catalogue/OpsSupport.h"

namespace MemberOps {

namespace {
// Null texts are bound as NULL; names are stored as typed, empty included.
QString text(const QString &s)
{
    return s.isNull() ? QStringLiteral("") : s;
}
} // namespace

TDBList list(TDBMaint &db, BandId bandId)
{
    return db.SelectList(QStringLiteral("*"),
                         QStringLiteral("SELECT Members.id as ID ,  Members.sname || ' ' || Members.fname  as NAME  "
                                        "FROM Members INNER JOIN Memberof ON Members.id = Memberof.member_id where "
                                        "memberof.band_id=? order by (Members.sname || ' ' || Members.fname) collate LOCALE"),
                         QStringLiteral("ID"), QStringLiteral("NAME"), {bandId});
}

TDBList otherBandsList(TDBMaint &db, BandId bandId)
{
    return db.SelectList(QString(),
                         QStringLiteral("select id, sname || ' ' || fname as name from members where id>=0 and id "
                                        "not in (select member_id from memberof where band_id=?) order by name collate LOCALE, id"),
                         QStringLiteral("ID"), QStringLiteral("NAME"), {bandId});
}

MemberNames names(TDBMaint &db, int memberId, bool *found)
{
    MemberNames n;
    const int rows = db.OpenQuery(QStringLiteral("select sname, fname, nname from members where id=?"), {memberId});
    if (found)
        *found = rows > 0;
    if (rows > 0) {
        n.sname = db.Field(QStringLiteral("sname")).toString();
        n.fname = db.Field(QStringLiteral("fname")).toString();
        n.nname = db.Field(QStringLiteral("nname")).toString();
    }
    return n;
}

int countInBand(TDBMaint &db, BandId bandId, const QString &sname, const QString &fname)
{
    return db.RecordCount(QStringLiteral("select members.id from members inner join memberof on "
                                         "memberof.member_id=members.id where memberof.band_id=? and "
                                         "ucase(members.sname)=ucase(?) and ucase(members.fname)=ucase(?)"),
                          {bandId, text(sname), text(fname)});
}

Result add(TDBMaint &db, BandId bandId, const MemberNames &n, int *memberId)
{
    int id = -1;
    const Result r = inTransaction(db, [&] {
        const int inBand = countInBand(db, bandId, n.sname, n.fname);
        if (inBand != 0)
            return inBand < 0 ? Result::failed(db.LastError) : Result::refused();
        // The same person in another band (or in none) is linked, never doubled.
        const QString existing =
            db.FirstRowText(QStringLiteral("select id from members where id>=0 and ucase(sname)=ucase(?) and "
                                           "ucase(fname)=ucase(?) order by id"),
                            {text(n.sname), text(n.fname)});
        if (!db.LastError.isEmpty())
            return Result::failed(db.LastError);
        id = existing.toInt();
        OpsSupport::Statements statements;
        if (existing.isEmpty()) {
            // One more than the highest member id (the reserved ones included).
            id = OpsSupport::nextId(db, "members", 0);
            if (id < 0)
                return Result::failed(db.LastError);
            statements.append({QStringLiteral("insert into members (id,fname,sname,nname) values (?,?,?,?)"),
                               {id, text(n.fname), text(n.sname), text(n.nname)}});
        }
        statements.append({QStringLiteral("insert into memberof (band_id,member_id) values(?,?)"), {bandId, id}});
        return OpsSupport::execAll(db, statements);
    });
    if (r.ok() && memberId)
        *memberId = id;
    return r;
}

Result link(TDBMaint &db, BandId bandId, int memberId)
{
    bool found = false;
    const MemberNames n = names(db, memberId, &found);
    if (!db.LastError.isEmpty())
        return Result::failed(db.LastError);
    if (!found || memberId < 0)
        return Result::refused();
    const int inBand = countInBand(db, bandId, n.sname, n.fname);
    if (inBand != 0)
        return inBand < 0 ? Result::failed(db.LastError) : Result::refused();
    if (!db.ExecSql(QStringLiteral("insert into memberof (band_id,member_id) values(?,?)"), {bandId, memberId}))
        return Result::failed(db.LastError);
    return Result::done();
}

Result edit(TDBMaint &db, int memberId, const MemberNames &n)
{
    if (!db.ExecSql(QStringLiteral("update members set fname=?, sname=?, nname=? where id=?"),
                    {text(n.fname), text(n.sname), text(n.nname), memberId}))
        return Result::failed(db.LastError);
    return Result::done();
}

Result remove(TDBMaint &db, BandId bandId, int memberId)
{
    return inTransaction(db, [&] {
        const int bands = db.RecordCount(QStringLiteral("select band_id from memberof where member_id=?"), {memberId});
        if (bands < 0)
            return Result::failed(db.LastError);
        const int inThisBand = db.RecordCount(
            QStringLiteral("select band_id from memberof where member_id=? and band_id=?"), {memberId, bandId});
        if (inThisBand <= 0)
            return inThisBand < 0 ? Result::failed(db.LastError) : Result::refused();
        const QVariantList m{memberId};
        // Only this band's configurations lose him as a singer: his other bands keep him.
        OpsSupport::Statements statements{
            {QStringLiteral("update songcfg set singer_id=-3 where singer_id=? and repcfg_id in (select id from repcfg "
                            "where band_id=?)"),
             {memberId, bandId}},
            {QStringLiteral("delete from memberof where member_id=? and band_id=?"), {memberId, bandId}},
        };
        if (bands <= 1) {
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
