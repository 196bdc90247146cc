// SPDX-License-Identifier: MIT
#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

class Settings;
class Texts;

// The address a member's phone opens to reach the stage view the editor
// serves: http://ADDRESS:PORT/ with this machine's address on the band's
// network (never loopback) and the view's port. The window's join dialog and
// `quorvelctl stage-url` both ask here.
namespace StageUrl {

// "ADDRESS:PORT" the view listens on when the editor serves it; empty: every
// interface at the usual port.
inline constexpr const char *ViewSetting = "stageView";
// The address phones open, where the one found is not the band's network;
// empty: found.
inline constexpr const char *HostSetting = "stageHost";
inline constexpr quint16 DefaultViewPort = 16640;

// One network interface as the choice sees it.
struct Interface
{
    enum Kind { Wifi, Wired, Other, Virtual };
    QString name;
    Kind kind = Other;
    bool up = false; // up and running
    bool loopback = false;
    QList<QHostAddress> addresses;
};
// This machine's interfaces.
QList<Interface> interfaces();

// 10/8, 172.16/12, 192.168/16.
bool isPrivateIPv4(const QHostAddress &address);

// The machine's address on the band's network: a private IPv4 address of an
// interface that is up, Wi-Fi before cable before others, bridges of virtual
// machines and containers last; null when there is none.
QHostAddress bandAddress(const QList<Interface> &interfaces);

// The view's address and port as the setting says; false when the setting is
// neither empty nor ADDRESS:PORT. An empty setting is every interface (a null
// address) at the usual port.
bool viewAddress(const Settings &settings, QHostAddress &address, quint16 &port);

struct Found
{
    QString url; // empty when there is none
    QString why; // then this says why, in the catalogue's words
    bool ok() const { return !url.isEmpty(); }
};
// The URL for `settings` among `interfaces`: the host setting when it names
// an address other than loopback, else the view's own address when it
// listens on one such address only, else bandAddress().
Found url(const Settings &settings, const Texts &texts, const QList<Interface> &interfaces = StageUrl::interfaces());

} // namespace StageUrl
