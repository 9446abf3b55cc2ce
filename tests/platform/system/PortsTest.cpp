// Listening sockets from /proc/net joined to their processes.
#include "platform/system/Ports.h"

#include "support/OffMain.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <unistd.h>

// Checks how raw socket tables become the rows a user sees, one stage per test: a hex address to
// text, a table to its listening sockets, and those sockets joined by inode to their owners and
// sorted by port. These stages run on fixed strings and lists, so their results don't depend on
// the machine. The last test runs the whole path through Ports::list() against sockets this
// process opens itself.
TEST(Ports, AddressesInTheKernelsHexForm) {
    // Each 32-bit word is printed as a little-endian number, so its bytes read backwards: 0100007F
    // is 7F.00.00.01, or 127.0.0.1. The port is plain hex, 1F90 being 8080. IPv6 swaps bytes
    // within each of its four words, not across the whole address. An all-zero address of either
    // family becomes "*", and malformed input gives an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"0100007F:1F90", "127.0.0.1:8080"},
        {"00000000:0050", "*:80"},
        {"0101A8C0:1388", "192.168.1.1:5000"},
        {"00000000000000000000000001000000:0277", "[::1]:631"},
        {"00000000000000000000000000000000:1F90", "*:8080"},
        {"0000000000000000FFFF00000100007F:0035", "[::ffff:127.0.0.1]:53"},
        {"zz:0050", ""},
        {"0100007F", ""},
    };
    for (const auto& [hex, text] : cases) EXPECT_EQ(Ports::addressText(hex), text) << hex;
}

// Field widths are exact: 8 or 32 address digits and 4 port digits, in either case. Signs, blanks
// and 0x are listed because common number parsers accept them, which would let a wrong string pass
// as an address.
TEST(Ports, RefusesAddressesTheKernelNeverWrites) {
    // The kernel prints "%08X:%04X", or four "%08X" words for IPv6.
    const std::pair<const char*, const char*> cases[] = {
        {"0100007F:10000", ""}, // a port above 65535
        {"0100007F:FFFFFFFF", ""},
        {"0100007F:100001F90", ""}, // 2^32 + 8080 wraps to 8080 in 32 bits
        {"0100007F:FFFF", "127.0.0.1:65535"},
        {"0100007F:1f90", "127.0.0.1:8080"},
        {"0100007F:050", ""},
        {"0100007F:", ""},
        {"0100007F:+050", ""},
        {"0100007F:-050", ""},
        {"0100007F:0x50", ""},
        {"0100007F: 050", ""},
        {"0100007F:0050 ", ""},
        {"+100007F:0050", ""},
        {"-100007F:0050", ""},
        {"0x00007F:0050", ""},
        {" 100007F:0050", ""},
        {"0000000000000000000000000100000G:0277", ""},
        {"000000000000000000000000+1000000:0277", ""},
        {"0100007F0:0050", ""},
        {":0050", ""},
    };
    for (const auto& [hex, text] : cases) EXPECT_EQ(Ports::addressText(hex), text) << hex;
}

TEST(Ports, OnlyListeningTcpAndUnconnectedUdpSockets) {
    // The fourth column is the state: 0A is a listening TCP socket, 01 an established one, and 07
    // an unconnected UDP socket. Row 1 must drop out of the TCP result although its address is
    // well formed.
    const QByteArray tcp =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
        "   0: 00000000:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 501 1 0 100 0 0 10 "
        "0\n"
        "   1: 0100007F:A937 0100007F:813C 01 00000000:00000000 00:00000000 00000000  1000        0 502 1 0\n"
        "   2: 0100007F:18EB 00000000:0000 0A 00000000:00000000 00:00000000 00000000   999        0 503 1 0\n";
    const QByteArray udp =
        "   sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode ref pointer "
        "drops\n"
        "  10: 00000000:14E9 00000000:0000 07 00000000:00000000 00:00000000 00000000   104        0 601 2 0 0\n"
        "  11: 0100007F:D431 0100007F:0035 01 00000000:00000000 00:00000000 00000000  1000        0 602 2 0 0\n";
    // The flag tells which protocol's states to accept, and is carried into each socket's udp
    // field.
    const auto t = Ports::parseTable(tcp, false);
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].address, "*:8080");
    EXPECT_EQ(t[0].inode, 501u);
    EXPECT_EQ(t[1].address, "127.0.0.1:6379");
    const auto u = Ports::parseTable(udp, true);
    ASSERT_EQ(u.size(), 1) << "a UDP socket connected to a peer is a client";
    EXPECT_EQ(u[0].address, "*:5353");
    EXPECT_TRUE(u[0].udp);
    EXPECT_TRUE(Ports::parseTable("", false).isEmpty());
}

TEST(Ports, OneRowPerProcessAndAddressSortedByPort) {
    using S = Ports::Socket;
    using O = Ports::Owner;
    // The number is the inode, the key into owners below. Inodes 1 and 2 share both address and
    // owner, so they merge into one row; inode 4 has two owners and yields two; inode 7 has none
    // and still yields one, with pid 0.
    const QList<S> sockets{
        {"*:8080", 1, false},         {"*:8080", 2, false}, // one server on the IPv4 and IPv6 wildcards
        {"127.0.0.1:6379", 3, false}, {"*:80", 4, false},   // shared by two workers
        {"[::1]:631", 5, false},      {"*:5353", 6, true},  {"*:9999", 7, false}, // no readable owner
    };
    const QHash<quint64, QList<O>> owners{
        {1, {{512, "node", 11}}}, {2, {{512, "node", 11}}},
        {3, {{77, "redis", 12}}}, {4, {{900, "nginx", 13}, {901, "nginx", 14}}},
        {5, {{40, "cupsd", 15}}}, {6, {{30, "avahi-daemon", 16}}},
    };
    const QList<Ports::Entry> rows = Ports::join(sockets, owners);
    QStringList ids;
    for (const auto& e : rows) ids << e.id;
    // Ports sort as numbers: as text, 5353 would come before 631. The id joins pid and address,
    // with " udp" added so that the same address on TCP stays distinct.
    EXPECT_EQ(ids, (QStringList{"900-*:80", "901-*:80", "40-[::1]:631", "30-*:5353 udp", "77-127.0.0.1:6379",
                                "512-*:8080", "0-*:9999"}));
    EXPECT_EQ(rows[1].startTime, 14u);
    EXPECT_EQ(rows[6].pid, 0);
    EXPECT_TRUE(rows[6].command.isEmpty());
}

TEST(Ports, PortNumbersAndTheirText) {
    // The port follows the last colon, since an IPv6 address has colons of its own. A port that is
    // no number counts as 0 but keeps its text, as in ":http"; with nothing after the last colon
    // the whole address is returned.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"*:8080", 8080, ":8080"}, {"[::1]:631", 631, ":631"}, {"127.0.0.1:80", 80, ":80"}, {"", 0, ""},
        {":::", 0, ":::"},         {"host:http", 0, ":http"},
    };
    for (const auto& [address, number, text] : cases) {
        EXPECT_EQ(Ports::port(address), number) << address;
        EXPECT_EQ(Ports::portText(address), text) << address;
    }
}

// A socket this test opens shows up with this process as its owner.
TEST(Ports, ARealListenerAppearsWithItsProcess) {
    QTcpServer server;
    // Port 0 lets the kernel pick a free one, so the test can't collide with a running service.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QUdpSocket udp;
    ASSERT_TRUE(udp.bind(QHostAddress::LocalHost, 0));
    const QString tcpAddress = "127.0.0.1:" + QString::number(server.serverPort());
    const QString udpAddress = "127.0.0.1:" + QString::number(udp.localPort());

    const QList<Ports::Entry> rows = offMain([] { return Ports::list(); });
    const qint32 self = qint32(getpid());
    // Matches the protocol too, because TCP and UDP may hold the same address and port at once.
    auto find = [&](const QString& address, bool isUdp) {
        return std::find_if(rows.begin(), rows.end(),
                            [&](const Ports::Entry& e) { return e.address == address && e.udp == isUdp; });
    };
    const auto tcp = find(tcpAddress, false);
    ASSERT_NE(tcp, rows.end()) << tcpAddress.toStdString();
    EXPECT_EQ(tcp->pid, self);
    EXPECT_EQ(tcp->id, QString::number(self) + "-" + tcpAddress);
    EXPECT_FALSE(tcp->command.isEmpty());
    EXPECT_GT(tcp->startTime, 0u);
    const auto u = find(udpAddress, true);
    ASSERT_NE(u, rows.end());
    EXPECT_EQ(u->pid, self);

    // Covers every socket on the machine, so neighbours may share a port; only a decrease is
    // wrong.
    for (qsizetype i = 1; i < rows.size(); ++i)
        EXPECT_LE(Ports::port(rows[i - 1].address), Ports::port(rows[i].address));

    server.close();
    const QList<Ports::Entry> after = offMain([] { return Ports::list(); });
    EXPECT_TRUE(std::none_of(after.begin(), after.end(),
                             [&](const Ports::Entry& e) { return e.address == tcpAddress && !e.udp; }));
}
