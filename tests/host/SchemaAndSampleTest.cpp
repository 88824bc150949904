#include "../support/ErrorMatchers.h"
#include "../support/QtPrinters.h"
#include "TestDatabase.h"
#include "db/SampleData.h"
#include "db/Schema.h"

#include <QSqlQuery>
#include <set>

using namespace bryx;
using namespace bryx::host;
using namespace bryx::test;

class SchemaAndSample : public OnEachEngine { };
INSTANTIATE_ON_EACH_ENGINE(SchemaAndSample);

TEST_P(SchemaAndSample, TheSampleHoldsEnoughRealNamesOfEachTypeWithTheHardCases)
{
    TestDatabase test(GetParam());
    auto db = test.open();
    EXPECT_TRUE(Schema::check(*db).isEmpty()) << Schema::check(*db).join("; ").toStdString();
    auto count = [&](const QString& where) {
        return db->scalar(QStringLiteral("SELECT count(*) FROM scientific_srch_vw WHERE ") + where).toInt();
    };
    EXPECT_GE(count("name_type = 'P'"), 150);
    EXPECT_GE(count("name_type = 'A'"), 150);
    EXPECT_GE(count("name_type = 'C'"), 60);
    EXPECT_GE(db->scalar("SELECT count(DISTINCT category) FROM scientific_srch_vw").toInt(), 6);
    EXPECT_GE(db->scalar("SELECT count(*) FROM reference").toInt(), 60);
    EXPECT_GE(db->scalar("SELECT count(*) FROM scientific_name_reference").toInt(), 40);
    EXPECT_GE(db->scalar("SELECT count(*) FROM scientific_name WHERE nomenclaturally_est_sn_id IS NOT NULL")
                  .toInt(),
              2);
    EXPECT_GT(db->scalar("SELECT count(*) FROM d_classification_level WHERE lower_level_ind = 'N'").toInt(),
              0);
    EXPECT_GT(db->scalar("SELECT count(*) FROM d_classification_level WHERE lower_level_ind = 'Y'").toInt(),
              0);
    EXPECT_GE(count("author LIKE '%L''Hér.%'"), 3);
    EXPECT_EQ(count("author = 'd''Orbigny, 1839'"), 1);
    EXPECT_GE(count("author LIKE '%Müll.Arg.%'"), 2);
    EXPECT_GE(count("scientific_name LIKE '%×%'"), 5);
    EXPECT_EQ(count("scientific_name = 'Abies alba'"), 2); // one name, two authors
    EXPECT_EQ(count("upper(scientific_name) = 'ACER SP.'"), 2); // names differing only in case
    EXPECT_EQ(db->scalar("SELECT count(*) FROM app_user").toInt(), 2);
}

TEST_P(SchemaAndSample, UpgradeIsIdempotentAndRefusesANewerDatabase)
{
    TestDatabase test(GetParam(), false);
    auto db = test.open();
    EXPECT_EQ(Schema::version(*db), Schema::CurrentVersion);
    const int steps = db->scalar("SELECT count(*) FROM schema_version").toInt();
    Schema::upgrade(*db);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM schema_version").toInt(), steps) << "nothing more to do";
    test.openAsAdmin()->exec("UPDATE schema_version SET version = 99");
    EXPECT_TRUE(EXPECT_BRYX_ERROR(Schema::upgrade(*db), ErrorNumber::InvalidArgument).contains("newer"));
    EXPECT_FALSE(Schema::check(*db).isEmpty());
}

TEST_P(SchemaAndSample, IdsStayUniqueAcrossConnections)
{
    TestDatabase test(GetParam(), false);
    auto first = test.open();
    auto second = test.open();
    std::set<int32_t> seen;
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(seen.insert(first->nextId()).second);
        EXPECT_TRUE(seen.insert(second->nextId()).second);
    }
    const int32_t block = first->reserveIds(100);
    for (int32_t id = block; id < block + 100; ++id)
        EXPECT_TRUE(seen.insert(id).second) << id;
    EXPECT_TRUE(seen.insert(second->nextId()).second);
}

TEST(SampleData, FormattedNamesItaliciseLatinButNotHybridSignsOrRanks)
{
    EXPECT_EQ(SampleData::formattedName("Quercus × rosacea", "P"),
              QString("<i>Quercus</i> × <i>rosacea</i>"));
    EXPECT_EQ(SampleData::formattedName("Beta vulgaris subsp. maritima", "P"),
              QString("<i>Beta</i> <i>vulgaris</i> subsp. <i>maritima</i>"));
    EXPECT_EQ(SampleData::formattedName("Fagion sylvaticae", "C"), QString("Fagion sylvaticae"));
}

TEST(DatabaseUrl, ParsesBothFormsAndNamesTheUrlInEveryError)
{
    const DatabaseUrl sqlite = DatabaseUrl::parse("sqlite:/tmp/x.sqlite");
    EXPECT_EQ(sqlite.dialect, Dialect::SQLite);
    EXPECT_EQ(sqlite.path, QString("/tmp/x.sqlite"));
    const DatabaseUrl pg = DatabaseUrl::parse("postgresql://ann:secret@db.example:6543/names");
    EXPECT_EQ(pg.dialect, Dialect::PostgreSQL);
    EXPECT_EQ(pg.user, QString("ann"));
    EXPECT_EQ(pg.port, 6543);
    EXPECT_EQ(pg.databaseName, QString("names"));
    EXPECT_FALSE(pg.display().contains("secret"));

    EXPECT_TRUE(EXPECT_BRYX_ERROR(DatabaseUrl::parse("mysql://x/y"), ErrorNumber::InvalidArgument)
                    .contains("mysql://x/y"));
    EXPECT_BRYX_ERROR(DatabaseUrl::parse("postgresql://host-only"), ErrorNumber::InvalidArgument);
    EXPECT_BRYX_ERROR(DatabaseUrl::parse("sqlite:"), ErrorNumber::InvalidArgument);

    DatabaseUrl missing;
    missing.path = "/nonexistent/folder/none.sqlite";
    EXPECT_TRUE(EXPECT_BRYX_ERROR(Database(missing, Database::Access::ReadOnly), ErrorNumber::InvalidArgument)
                    .contains("sqlite:/nonexistent/folder/none.sqlite"));
    const DatabaseUrl unreachable = DatabaseUrl::parse("postgresql://nobody@127.0.0.1:1/none");
    EXPECT_TRUE(
        EXPECT_BRYX_ERROR(Database(unreachable, Database::Access::ReadOnly), ErrorNumber::InvalidArgument)
            .contains("postgresql://nobody@127.0.0.1:1/none"));
}
