// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QLabel;
class QMovie;
class QPushButton;

class Texts;

// Shown, without blocking the event loop, while a transfer or a restore runs;
// it keeps the user's hands off the main window meanwhile. Hidden by whoever
// ends the wait. A transfer shows its progress beside the animation and may
// offer Cancel (Esc); nothing else closes the window.
class TfrmWaiting : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmWaiting(const Texts &texts, QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *lblProgress;
    QPushButton *btnCancel;

    // Plays an animated picture in a loop; a picture that cannot be loaded
    // leaves the window without one.
    void playAnimation(const QString &resource);
    QMovie *movie() const { return m_movie; }

    // "done / total" beside the animation; a total of 0 shows nothing yet.
    void setProgress(int done, int total);
    void clearProgress();
    // Whether Cancel (and Esc) is offered; off by default.
    void setCancelable(bool on);
    bool isCancelable() const;

    // Shows the window centred on `over`.
    void showCentredOn(QWidget *over);

    // Esc: a cancel request when offered, else nothing.
    void reject() override;

signals:
    void cancelRequested();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    const Texts &m_texts;
    QMovie *m_movie;
};
