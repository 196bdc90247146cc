// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QLabel;
class QMovie;

// Shown, without blocking the event loop, while a transfer or a restore runs;
// it keeps the user's hands off the main window meanwhile. Hidden by whoever
// ends the wait.
class TfrmWaiting : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmWaiting(QWidget *parent = nullptr);

    QLabel *Image1;

    // Plays an animated picture in a loop; a picture that cannot be loaded
    // leaves the window without one.
    void playAnimation(const QString &resource);
    QMovie *movie() const { return m_movie; }

    // Shows the window centred on `over`.
    void showCentredOn(QWidget *over);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QMovie *m_movie;
};
