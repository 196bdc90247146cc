// SPDX-License-Identifier: MIT
#include "stage/StageUrl.h"

#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "store/ListenAddress.h"

#include <QNetworkInterface>
#include <QRegularExpression>
#include <algorithm>

namespace StageUrl {

namespace {

// Bridges and tunnels of virtual machines, containers and VPNs: phones are not there.
bool looksVirtual(const QString &name)
{
    // These are matched as case-sensitive prefixes of the interface name, so "docker0", "virbr0"
    // or "wg0" count as virtual.
    static const char *const prefixes[] = {"docker", "br-", "virbr", "veth", "vmnet", "vboxnet", "lxc", "lxd",
                                           "tun", "tap", "wg", "zt", "tailscale"};
    for (const char *p : prefixes) {
        if (name.startsWith(QLatin1String(p)))
            return true;
    }
    return false;
}

// A host given in the settings: an address other than loopback or "any", or
// a host name; empty for anything else.
QString hostOf(const QString &text)
{
    const QString host = text.trimmed();
    QHostAddress a;
    // Literal addresses are checked first. Loopback and the any-addresses give empty, so url falls
    // back to its other choices.
    if (a.setAddress(host)) {
        if (a.isLoopback() || a == QHostAddress::AnyIPv4 || a == QHostAddress::AnyIPv6)
            return {};
        // An IPv6 address is bracketed for use in a URL, so fe80::1 becomes [fe80::1].
        return a.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + a.toString() + QLatin1Char(']')
                                                             : a.toString();
    }
    // Nothing that could change what the address says.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    // Only letters, digits, dots and hyphens are allowed, with no dot or hyphen at either end.
    // Text like "host:80" or "a/b" is rejected, as is localhost in any case.
    if (!name.match(host).hasMatch() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return {};
    return host;
}

} // namespace

QList<Interface> interfaces()
{
    QList<Interface> out;
    for (const QNetworkInterface &n : QNetworkInterface::allInterfaces()) {
        Interface i;
        i.name = n.name();
        const auto flags = n.flags();
        // An interface counts as up only when both flags are set.
        i.up = flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning);
        i.loopback = flags.testFlag(QNetworkInterface::IsLoopBack);
        switch (n.type()) {
        case QNetworkInterface::Wifi:
            i.kind = Interface::Wifi;
            break;
        case QNetworkInterface::Ethernet:
            i.kind = Interface::Wired;
            break;
        case QNetworkInterface::Virtual:
            i.kind = Interface::Virtual;
            break;
        default:
            i.kind = Interface::Other;
            break;
        }
        // The name check runs after the type mapping and overrides it, so a bridge the system
        // reports as Ethernet still sorts last.
        if (looksVirtual(i.name))
            i.kind = Interface::Virtual;
        for (const QNetworkAddressEntry &e : n.addressEntries())
            i.addresses << e.ip();
        out << i;
    }
    return out;
}

bool isPrivateIPv4(const QHostAddress &address)
{
    bool ok = false;
    const quint32 a = address.toIPv4Address(&ok);
    // The protocol check rejects addresses that merely convert to IPv4 without being IPv4.
    if (!ok || address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    return (a >> 24) == 10 || (a >> 20) == ((172u << 4) | 1u) || (a >> 16) == ((192u << 8) | 168u);
}

QHostAddress bandAddress(const QList<Interface> &interfaces)
{
    QList<const Interface *> candidates;
    for (const Interface &i : interfaces) {
        if (i.up && !i.loopback)
            candidates << &i;
    }
    // Stable: among interfaces of one kind the system's order stands.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Interface *a, const Interface *b) { return a->kind < b->kind; });
    // Candidates follow the Kind enum's order: Wifi, Wired, Other, Virtual. The first private IPv4
    // address of the first candidate that has one is returned.
    for (const Interface *i : std::as_const(candidates)) {
        for (const QHostAddress &a : i->addresses) {
            if (isPrivateIPv4(a) && !a.isLoopback())
                return a;
        }
    }
    return {};
}

bool viewAddress(const Settings &settings, QHostAddress &address, quint16 &port)
{
    const QString text = settings.readString(QLatin1String(ViewSetting), QString()).trimmed();
    // The outputs are reset first, so an empty setting leaves a null address and DefaultViewPort.
    address = QHostAddress();
    port = DefaultViewPort;
    return text.isEmpty() || parseListenAddress(text, address, port);
}

Found url(const Settings &settings, const Texts &texts, const QList<Interface> &interfaces)
{
    Found found;
    QHostAddress view;
    quint16 port = DefaultViewPort;
    // A malformed view setting stops here, before any host is chosen, with the setting's raw text
    // in the message.
    if (!viewAddress(settings, view, port)) {
        found.why = texts.Text("stageBadView").arg(settings.readString(QLatin1String(ViewSetting), QString()));
        return found;
    }
    QString host = hostOf(settings.readString(QLatin1String(HostSetting), QString()));
    // A view that listens on one address of the network is reached there only.
    if (host.isEmpty() && !view.isNull() && view.protocol() == QAbstractSocket::IPv4Protocol && !view.isLoopback()
        && view != QHostAddress::AnyIPv4)
        host = view.toString();
    if (host.isEmpty()) {
        const QHostAddress band = bandAddress(interfaces);
        if (band.isNull()) {
            found.why = texts.Text("stageNoAddress");
            return found;
        }
        host = band.toString();
    }
    // The port is the view's port even when the host came from the host setting.
    found.url = QStringLiteral("http://%1:%2/").arg(host).arg(port);
    return found;
}

} // namespace StageUrl
