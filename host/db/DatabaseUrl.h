#pragma once

#include <QString>

namespace bryx::host {

enum class Dialect { SQLite, PostgreSQL };

// Where the reference host keeps its data: "sqlite:PATH" or
// "postgresql://user[:password]@host[:port]/dbname".
struct DatabaseUrl {
    Dialect dialect = Dialect::SQLite;
    QString path; // SQLite file
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString databaseName;

    // Throws bryx::Error with a message naming the text when it is not a database URL.
    static DatabaseUrl parse(const QString& text);
    // $XDG_DATA_HOME/bryx/bryx.sqlite (or ~/.local/share/bryx/bryx.sqlite).
    static QString defaultSqlitePath();
    static DatabaseUrl defaultUrl();

    // The URL as a user would type it, without the password.
    QString display() const;
};

} // namespace bryx::host
