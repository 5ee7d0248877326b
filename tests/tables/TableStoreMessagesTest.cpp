#include "TableFixture.h"

#include <QSqlError>

namespace {
class TableStoreMessages : public TableFixture {};
} // namespace

// The engine's failures reach the user with their German meaning first; the
// engine's own words may only follow.
TEST_F(TableStoreMessages, EngineFailuresAreToldInGerman) {
    SKIP_ON_SERVER("SQLite's codes; the server's are told by ServerFailuresAreToldInGerman");
    const QString database = store.databasePath();
    const struct {
        const char* code;
        const char* detail;
        QString text;
    } cases[] = {
        {"13", "database or disk is full",
         QStringLiteral("Der Datenträger ist voll: In die Datenbank \"%1\" kann nichts mehr "
                        "geschrieben werden (database or disk is full).")
             .arg(database)},
        {"8", "attempt to write a readonly database",
         QStringLiteral("Die Daten können nur gelesen werden: Die Datenbank \"%1\" lässt sich "
                        "nicht beschreiben (attempt to write a readonly database).")
             .arg(database)},
        {"778", "disk I/O error",
         QStringLiteral("Der Datenträger der Datenbank \"%1\" meldet einen Lese- oder "
                        "Schreibfehler (disk I/O error).")
             .arg(database)},
        {"3", "access permission denied",
         QStringLiteral("Der Zugriff auf die Datenbank \"%1\" wird verweigert (access "
                        "permission denied).")
             .arg(database)},
        {"5", "database is locked",
         QStringLiteral("Die Tabelle \"zt\" ist von einem anderen Programm gesperrt. Bitte "
                        "schließen Sie das andere Programm und versuchen Sie es noch einmal.")},
    };
    QStringList expected;
    for (const auto& c : cases) {
        store.reportError(QStringLiteral("zt"),
                          QSqlError(QString::fromUtf8(c.detail), {}, QSqlError::StatementError,
                                    QString::fromUtf8(c.code)));
        expected << QStringLiteral("Fehler|") + c.text;
    }
    EXPECT_EQ(prompter.messages(), expected);
}

// A server that cannot be reached, a login refused or a database missing is
// told in German with the address; nothing is set up.
TEST(TableStoreServerMessages, ServerFailuresAreToldInGerman) {
    if (!test_database::onServer())
        GTEST_SKIP() << "a server run only";
    const DatabaseLocation test = test_database::location(QStringLiteral("/nowhere"));
    ServerAddress closedPort = test.server;
    closedPort.port = 1;
    ServerAddress missing = test.server;
    missing.database = QStringLiteral("ztd_fehlt");
    ServerAddress stranger = test.server;
    stranger.user = QStringLiteral("fremd");
    const struct {
        ServerAddress server;
        QString text;
    } cases[] = {
        {closedPort, QStringLiteral("Der Datenbankserver \"%1\" ist nicht erreichbar (")},
        {missing, QStringLiteral("Die Datenbank \"%1\" gibt es auf dem Server nicht (")},
        {stranger, QStringLiteral("Der Datenbankserver \"%1\" lehnt die Anmeldung ab (")},
    };
    for (const auto& c : cases) {
        ScriptedPrompter prompter;
        TableStore store(DatabaseLocation(QStringLiteral("/nowhere"), c.server), prompter);
        EXPECT_FALSE(store.open());
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages().first().startsWith(QStringLiteral("Fehler|") +
                                                           c.text.arg(c.server.url())))
            << prompter.messages().first().toStdString();
    }
}

TEST(TableStoreServerMessages, AnAddressWithAPasswordOrOfAnotherKindIsRefused) {
    const struct {
        const char* url;
        const char* error;
    } cases[] = {
        {"postgresql://ztd:geheim@db.firma.de/archiv",
         "Das Kennwort gehört nicht in die Datenbank-Adresse: Tragen Sie es in die Datei "
         "~/.pgpass ein (oder in PGPASSFILE)."},
        {"mysql://ztd@db/archiv", "\"mysql://ztd@db/archiv\" ist keine Datenbank-Adresse der "
                                  "Form postgresql://BENUTZER@RECHNER[:PORT]/DATENBANK."},
        {"postgresql://db.firma.de/archiv",
         "\"postgresql://db.firma.de/archiv\" ist keine Datenbank-Adresse der Form "
         "postgresql://BENUTZER@RECHNER[:PORT]/DATENBANK."},
        {"postgresql://ztd@db.firma.de/", "\"postgresql://ztd@db.firma.de/\" ist keine "
                                          "Datenbank-Adresse der Form "
                                          "postgresql://BENUTZER@RECHNER[:PORT]/DATENBANK."},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(ServerAddress::parse(QString::fromUtf8(c.url), &error), std::nullopt) << c.url;
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
    const auto address = ServerAddress::parse(
        QStringLiteral("postgresql://werkstatt@192.168.1.5:5433/ztd"), nullptr);
    ASSERT_TRUE(address);
    EXPECT_EQ(address->user, "werkstatt");
    EXPECT_EQ(address->host, "192.168.1.5");
    EXPECT_EQ(address->port, 5433);
    EXPECT_EQ(address->database, "ztd");
    EXPECT_EQ(address->url(), "postgresql://werkstatt@192.168.1.5:5433/ztd");
}
