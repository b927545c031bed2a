// The values the device UI shares: the dotted version reader and the project
// file name.
#include "QSelvane.h"
#include "QSelvanePopup.h"

#include <QtTest>

#include <string>

// Table-driven tests of two free functions. dottedVersion packs up to three numeric components of
// a version string into one int as first << 16 | second << 8 | third. formatProjectFileName pads a
// number to at least three characters and appends ".prjt". The rows fix where version reading
// stops, how components wrap and how negative numbers are padded.
class tst_SelvaneShared : public QObject
{
    Q_OBJECT

private slots:
    void dottedVersionReadsComponents_data();
    void dottedVersionReadsComponents();
    void formatProjectFileName_data();
    void formatProjectFileName();
};

void tst_SelvaneShared::dottedVersionReadsComponents_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");

    // 65536 + 256 + 4 = 65796; the fourth component is dropped.
    QTest::newRow("own version") << QByteArray("1.01.04.0") << ((1 << 16) | (1 << 8) | 4);
    QTest::newRow("two components") << QByteArray("2.1") << ((2 << 16) | (1 << 8));
    QTest::newRow("one component") << QByteArray("3") << (3 << 16);
    // No components at all give 0.
    QTest::newRow("empty") << QByteArray("") << 0;
    // Components are decimal, whatever their leading zeros: 1.08.00 is 1.8.0,
    // not 1.0 with the 8 taken for a bad octal digit.
    QTest::newRow("leading zero eight") << QByteArray("1.08.00") << ((1 << 16) | (8 << 8));
    QTest::newRow("leading zero nine") << QByteArray("1.09.10") << ((1 << 16) | (9 << 8) | 10);
    // No hexadecimal either: the x is read as the separator after 0.
    QTest::newRow("zero x is no hex") << QByteArray("0x10.2") << ((10 << 8) | 2);
    // Each component keeps only its low 8 bits: 256 becomes 0 and 257 becomes 1.
    QTest::newRow("low 8 bits") << QByteArray("1.256") << (1 << 16);
    QTest::newRow("257 keeps 1") << QByteArray("1.257.3") << ((1 << 16) | (1 << 8) | 3);
    // Twenty nines are 10^20 - 1, which is -1 modulo 256; nothing overflows.
    QTest::newRow("huge component")
        << QByteArray("99999999999999999999.1") << ((255 << 16) | (1 << 8));
    QTest::newRow("fourth ignored") << QByteArray("4.5.6.7.8") << ((4 << 16) | (5 << 8) | 6);
    QTest::newRow("any separator") << QByteArray("4-5_6") << ((4 << 16) | (5 << 8) | 6);
    // Reading stops at the first component that does not start with a number, and everything after
    // it is ignored.
    QTest::newRow("stops at letter") << QByteArray("4.x.6") << (4 << 16);
    QTest::newRow("trailing dot") << QByteArray("4.") << (4 << 16);
    // Here the first component is already missing, so the whole result is 0.
    QTest::newRow("starts with dot") << QByteArray(".4") << 0;
    // After each number exactly one character is skipped as the separator: in 3rc1 the r is
    // skipped and the c ends reading.
    QTest::newRow("suffix after number") << QByteArray("2.3rc1.9") << ((2 << 16) | (3 << 8));
    QTest::newRow("blanks before numbers") << QByteArray(" 2. 1") << ((2 << 16) | (1 << 8));
    QTest::newRow("plus sign") << QByteArray("+2.1") << ((2 << 16) | (1 << 8));
    // Blanks and a plus sign may come before a number, but a leading minus stops reading at once.
    QTest::newRow("minus is no number") << QByteArray("-2.1") << 0;
    // The nul is a separator like any other character, giving 2.7.1.
    QTest::newRow("embedded nul") << QByteArray("2\0"
                                                "7.1",
                                                5)
                                  << ((2 << 16) | (7 << 8) | 1);
}

void tst_SelvaneShared::dottedVersionReadsComponents()
{
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    // Building the std::string with an explicit length keeps embedded nul bytes, which a plain C
    // string would cut off.
    QCOMPARE(dottedVersion(std::string(text.constData(), std::size_t(text.size()))), expected);
}

void tst_SelvaneShared::formatProjectFileName_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0 << "000.prjt";
    QTest::newRow("one digit") << 7 << "007.prjt";
    QTest::newRow("three digits") << 999 << "999.prjt";
    QTest::newRow("four digits") << 1234 << "1234.prjt";
    QTest::newRow("largest") << 2147483647 << "2147483647.prjt";
    // The minus sign counts toward the three-character width, so only one zero of padding is left.
    QTest::newRow("negative") << -5 << "-05.prjt";
    QTest::newRow("smallest") << int(-2147483647 - 1) << "-2147483648.prjt";
}

void tst_SelvaneShared::formatProjectFileName()
{
    QFETCH(int, number);
    QFETCH(QString, expected);
    // The global qualifier is needed because the test slot of the same name hides the free
    // function inside the class.
    QCOMPARE(QString::fromStdString(::formatProjectFileName(number)), expected);
}

QTEST_GUILESS_MAIN(tst_SelvaneShared)
#include "tst_selvaneshared.moc"
