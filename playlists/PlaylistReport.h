// SPDX-License-Identifier: MIT
#pragma once

#include <QDate>
#include <QList>
#include <QString>

class QPagedPaintDevice;
class TDataset;
class TDBMaint;
class Texts;

// The printed playlist: A4, a title block on the first page, the column
// headings with "total/current" page numbers on every page, one band per row.
// The same renderer draws the print preview, the printer's pages and the PDF.
namespace PlaylistReport {

struct Row
{
    QString number; // disp_number_
    QString title;
    QString id;
    QString singer;
    QString key;
    QString info;
};

struct Data
{
    QString band;     // pBand
    QString listName; // pListName: the playlist's caption
    QDate printDate = QDate::currentDate();
    QList<Row> rows;
    QString timing; // the running time, and the target beside it when there is one
};

// The rows of a playlist dataset in its current order (breaks print like songs,
// with their code 0 and empty singer and key; a song's singer as the grid shows it).
QList<Row> rowsOf(const TDataset &dataset);

// "h:mm" of the playlist's songs, and "(target …)" when it has a target.
QString timingOf(TDBMaint &db, const TDataset &dataset, int programmeId, const Texts &texts);

// Pages the rows take: the first page holds fewer rows below the title block.
int pageCount(int rows);

// Draws every page on `device` (an A4 page is set on it, no margins).
void render(QPagedPaintDevice &device, const Data &data);

// Writes the report as a PDF file, under a temporary name first; empty on
// success, else why not (no file is left behind then).
QString writePdf(const QString &path, const Data &data);

} // namespace PlaylistReport
