// Keyed archives in the XML property-list form ("$archiver", "$objects", "$top"): a root dictionary of text
// keys whose values are texts, numbers, dates, dictionaries or the terms module's own records, each record a
// class name with its coded fields in coding order. Reading accepts only those classes; anything else in a
// file is dropped with a log line, and a file that is not a keyed archive reads as nothing.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace terms {

struct ArchiveObject;
struct ArchiveValue;
using ArchiveDictionary = std::map<std::string, ArchiveValue>;

struct ArchiveValue {
    enum class Kind { Null, Bool, Integer, Real, Text, Date, Dictionary, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    int64_t integer = 0;
    double real = 0; // also a date: seconds since 1970-01-01 UTC
    std::string text;
    std::shared_ptr<const ArchiveDictionary> dictionary;
    std::shared_ptr<const ArchiveObject> object;

    static ArchiveValue none() { return ArchiveValue(); }
    static ArchiveValue ofBool(bool value);
    static ArchiveValue ofInteger(int64_t value);
    static ArchiveValue ofReal(double value);
    static ArchiveValue ofText(std::string value);
    static ArchiveValue ofDate(double secondsSince1970);
    static ArchiveValue ofDictionary(ArchiveDictionary value);
    static ArchiveValue ofObject(ArchiveObject value);

    bool isNull() const { return kind == Kind::Null; }
    // A number as a number object would give it (bools are 0 or 1); none for other kinds or non-finite reals.
    std::optional<double> number() const;
    // An integer number (a real is truncated); none when it is no number or out of range.
    std::optional<int64_t> integerNumber() const;
    // A record of that class, or null.
    const ArchiveObject* objectOfClass(const char* className) const;
};

// A record: its class name and its fields in coding order.
struct ArchiveObject {
    std::string className;
    std::vector<std::pair<std::string, ArchiveValue>> fields;

    void add(const std::string& key, ArchiveValue value) { fields.emplace_back(key, std::move(value)); }
    // The field of that key, null when absent.
    const ArchiveValue* find(const std::string& key) const;
};

// Seconds between 1970-01-01 and 2001-01-01, the archive's date origin.
constexpr double kArchiveDateOrigin = 978307200.0;

// The archive of a root dictionary.
std::string writeKeyedArchive(const ArchiveDictionary& root);

// The root dictionary of an archive; none, with the reason, when the bytes are not one.
std::optional<ArchiveDictionary> readKeyedArchive(const std::string& bytes, std::string* reason = nullptr);

} // namespace terms
