/*
 * Converts a dictionary of values to keyed-archive XML and back. Writing flattens the value tree
 * into a numbered list of XML fragments that refer to each other by index, then wraps the list in
 * the property-list frame. Reading runs the other way in three steps: tinyxml2 parses the text,
 * parseNode turns the elements into typed nodes, and Decoder follows the references from the root
 * to rebuild the values. Index 0 stands for null in both directions. Structural errors are thrown
 * as Malformed and end in readKeyedArchive as a reason text.
 */
#include "platform/terms/KeyedArchive.h"

#include "platform/terms/TermsLog.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace terms {

// ---- values ----

ArchiveValue ArchiveValue::ofBool(bool value)
{
    ArchiveValue v;
    v.kind = Kind::Bool;
    v.boolean = value;
    return v;
}

ArchiveValue ArchiveValue::ofInteger(int64_t value)
{
    ArchiveValue v;
    v.kind = Kind::Integer;
    v.integer = value;
    return v;
}

ArchiveValue ArchiveValue::ofReal(double value)
{
    ArchiveValue v;
    v.kind = Kind::Real;
    v.real = value;
    return v;
}

ArchiveValue ArchiveValue::ofText(std::string value)
{
    ArchiveValue v;
    v.kind = Kind::Text;
    v.text = std::move(value);
    return v;
}

ArchiveValue ArchiveValue::ofDate(double secondsSince1970)
{
    ArchiveValue v;
    v.kind = Kind::Date;
    v.real = secondsSince1970;
    return v;
}

ArchiveValue ArchiveValue::ofDictionary(ArchiveDictionary value)
{
    ArchiveValue v;
    v.kind = Kind::Dictionary;
    // The nested dictionary is shared and const, so copying an ArchiveValue copies a pointer, and
    // no copy can change what another one sees. To alter a nested dictionary, build a new one and
    // wrap it again.
    v.dictionary = std::make_shared<const ArchiveDictionary>(std::move(value));
    return v;
}

ArchiveValue ArchiveValue::ofObject(ArchiveObject value)
{
    ArchiveValue v;
    v.kind = Kind::Object;
    v.object = std::make_shared<const ArchiveObject>(std::move(value));
    return v;
}

std::optional<double> ArchiveValue::number() const
{
    // A date also keeps its seconds in real but falls to the default, so it does not pass for a
    // number.
    switch (kind) {
    case Kind::Bool:
        return boolean ? 1.0 : 0.0;
    case Kind::Integer:
        return static_cast<double>(integer);
    case Kind::Real:
        if (std::isfinite(real))
            return real;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<int64_t> ArchiveValue::integerNumber() const
{
    // Integers skip the detour through double, which would round large ones: 9007199254740993
    // would come back as 9007199254740992.
    if (kind == Kind::Integer)
        return integer;
    const std::optional<double> value = number();
    // The bounds lie just inside the int64_t range (about 9.223e18), because casting a double
    // outside that range is undefined. Within them the cast cuts toward zero, so -2.7 gives -2.
    if (!value || *value < -9.2e18 || *value > 9.2e18)
        return std::nullopt;
    return static_cast<int64_t>(*value);
}

const ArchiveObject* ArchiveValue::objectOfClass(const char* className) const
{
    if (kind != Kind::Object || !object || object->className != className)
        return nullptr;
    // The record is still owned by this value and its copies; the pointer is good only while one
    // of them lives.
    return object.get();
}

const ArchiveValue* ArchiveObject::find(const std::string& key) const
{
    // Fields are a list, not a map, to keep the coding order. add does not check for duplicates,
    // and with two fields of one key the first is found.
    for (const auto& field : fields)
        if (field.first == key)
            return &field.second;
    return nullptr;
}

namespace {

// The classes a file may hold besides plain property-list values.
const char* const kRecordClasses[] = {"TermsSharedData", "TermsServerData", "UserSharedData", "AgeCompliance"};

bool isRecordClass(const std::string& name)
{
    for (const char* record : kRecordClasses)
        if (name == record)
            return true;
    return false;
}

// ---- writing ----

std::string escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // An XML parser turns a raw carriage return into a line feed, so "a\r\nb" would be read
        // back as "a\nb"; a character reference survives. Quotes need no escape because the text
        // goes between tags, not into attributes.
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string uidRef(size_t uid)
{
    // parseNode recognizes exactly this shape, a dict whose single key is CF$UID with an integer,
    // as a reference.
    return "<dict><key>CF$UID</key><integer>" + std::to_string(uid) + "</integer></dict>";
}

std::string realText(double value)
{
    char buffer[64];
    // 17 significant digits are enough to get the same double back; 0.1 is written as
    // 0.10000000000000001. The longest result has 24 characters, well within the buffer.
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// Collects the object list of one archive. Adding a value appends its fragment and gives the index
// by which others refer to it. Equal values are not merged; only class descriptions are shared.
class Encoder {
public:
    // Must stay the first entry: add returns 0 for null values, and Decoder::at reads reference 0
    // as null.
    Encoder() { m_objects.push_back("<string>$null</string>"); }

    size_t add(const ArchiveValue& value)
    {
        switch (value.kind) {
        case ArchiveValue::Kind::Null:
            return 0;
        case ArchiveValue::Kind::Bool:
            return push(value.boolean ? "<true/>" : "<false/>");
        case ArchiveValue::Kind::Integer:
            return push("<integer>" + std::to_string(value.integer) + "</integer>");
        case ArchiveValue::Kind::Real:
            return push("<real>" + realText(value.real) + "</real>");
        case ArchiveValue::Kind::Text:
            return push("<string>" + escaped(value.text) + "</string>");
        case ArchiveValue::Kind::Date: {
            // The slot is reserved before the class is added, so the object's index is fixed first
            // and its text filled in afterwards. Times are stored relative to 2001: a value of
            // 978307260 is written as 60.
            const size_t self = push("");
            const size_t cls = classIndex("NSDate", {"NSDate", "NSObject"});
            m_objects[self] = "<dict><key>$class</key>" + uidRef(cls) + "<key>NS.time</key><real>" +
                              realText(value.real - kArchiveDateOrigin) + "</real></dict>";
            return self;
        }
        case ArchiveValue::Kind::Dictionary:
            return value.dictionary ? addDictionary(*value.dictionary) : 0;
        case ArchiveValue::Kind::Object: {
            if (!value.object)
                return 0;
            const ArchiveObject& object = *value.object;
            // Kept as an index, not a reference into m_objects, because adding the fields below
            // appends to the vector and can move its elements.
            const size_t self = push("");
            const size_t cls = classIndex(object.className, {object.className, "NSObject"});
            std::string body = "<dict><key>$class</key>" + uidRef(cls);
            for (const auto& field : object.fields)
                body += "<key>" + escaped(field.first) + "</key>" + uidRef(add(field.second));
            m_objects[self] = body + "</dict>";
            return self;
        }
        }
        return 0;
    }

    size_t addDictionary(const ArchiveDictionary& dictionary)
    {
        // With a fresh encoder, the dictionary {"a": 1} takes slot 1, its key text slot 2, the
        // integer slot 3 and the class slot 4. NS.keys then holds a reference to 2 and NS.objects
        // one to 3; the two arrays pair up by position, so both must grow together.
        const size_t self = push("");
        std::string keys, values;
        for (const auto& entry : dictionary) {
            if (entry.second.isNull())
                continue; // a dictionary holds no empty values
            keys += uidRef(add(ArchiveValue::ofText(entry.first)));
            values += uidRef(add(entry.second));
        }
        const size_t cls = classIndex("NSMutableDictionary", {"NSMutableDictionary", "NSDictionary", "NSObject"});
        m_objects[self] = "<dict><key>$class</key>" + uidRef(cls) + "<key>NS.keys</key><array>" + keys +
                          "</array><key>NS.objects</key><array>" + values + "</array></dict>";
        return self;
    }

    std::string document(size_t root) const
    {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<plist version=\"1.0\">\n<dict>\n"
                          "\t<key>$archiver</key>\n\t<string>NSKeyedArchiver</string>\n"
                          "\t<key>$objects</key>\n\t<array>\n";
        // The position of a fragment in this array is its reference number, so the order must not
        // change and nothing may be left out.
        for (const std::string& object : m_objects)
            out += "\t\t" + object + "\n";
        out += "\t</array>\n\t<key>$top</key>\n\t<dict>\n\t\t<key>root</key>\n\t\t" + uidRef(root) +
               "\n\t</dict>\n\t<key>$version</key>\n\t<integer>100000</integer>\n</dict>\n</plist>\n";
        return out;
    }

private:
    size_t push(std::string fragment)
    {
        m_objects.push_back(std::move(fragment));
        return m_objects.size() - 1;
    }

    size_t classIndex(const std::string& name, const std::vector<std::string>& chain)
    {
        // Each class is described once per archive and reused by name: a second date refers to the
        // class entry of the first. The chain passed on later calls for the same name is ignored.
        const auto it = m_classes.find(name);
        if (it != m_classes.end())
            return it->second;
        std::string body = "<dict><key>$classes</key><array>";
        for (const std::string& cls : chain)
            body += "<string>" + escaped(cls) + "</string>";
        body += "</array><key>$classname</key><string>" + escaped(name) + "</string></dict>";
        const size_t index = push(body);
        m_classes[name] = index;
        return index;
    }

    std::vector<std::string> m_objects;
    std::map<std::string, size_t> m_classes;
};

// ---- reading ----

struct Malformed {
    std::string reason;
};

// One parsed property-list element. Only the members that belong to its type are filled; the
// others keep their defaults, so get on anything but a Dict finds nothing and returns null.
struct Node {
    enum class Type { Dict, Array, String, Integer, Real, Bool, Date, Data, Uid };
    Type type = Type::String;
    std::vector<std::pair<std::string, Node>> entries; // Dict
    std::vector<Node> items;                           // Array
    std::string text;
    int64_t integer = 0;
    double real = 0;
    bool boolean = false;
    uint64_t uid = 0;

    const Node* get(const char* key) const
    {
        for (const auto& entry : entries)
            if (entry.first == key)
                return &entry.second;
        return nullptr;
    }
};

// Bounds the recursion, and with it the stack, twice: for nested elements in parseNode and for
// chains of references in Decoder. Counting starts at 0, so 49 levels pass and the next one
// throws.
constexpr int kMaxDepth = 48;

std::string elementText(const tinyxml2::XMLElement* element)
{
    // GetText gives null for an empty element such as <string></string>, which must read as an
    // empty text.
    const char* text = element->GetText();
    return text ? text : "";
}

int64_t parseInteger(const std::string& text)
{
    // strtoll clamps an overflowing number and reports it only through errno, so errno is cleared
    // first. The end pointer catches trailing characters: "12x" stops at the x and is refused.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || errno != 0 || !end || *end != '\0')
        throw Malformed{"an integer is not a number"};
    return value;
}

Node parseNode(const tinyxml2::XMLElement* element, int depth)
{
    if (depth > kMaxDepth)
        throw Malformed{"values are nested too deeply"};
    const std::string name = element->Name();
    Node node;
    if (name == "dict") {
        node.type = Node::Type::Dict;
        for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            if (std::string(child->Name()) != "key")
                throw Malformed{"a dictionary entry has no key"};
            // Keys and values alternate as siblings. Moving child on to the value below lets the
            // loop step land on the next key.
            const tinyxml2::XMLElement* value = child->NextSiblingElement();
            if (!value)
                throw Malformed{"a dictionary key has no value"};
            node.entries.emplace_back(elementText(child), parseNode(value, depth + 1));
            child = value;
        }
        // A dict of this form becomes a Uid node: CF$UID with 5 turns into a reference to object
        // 5. With a second entry it stays an ordinary Dict.
        if (node.entries.size() == 1 && node.entries[0].first == "CF$UID" &&
            node.entries[0].second.type == Node::Type::Integer) {
            // Checked before the cast, which would turn -1 into a huge unsigned index.
            if (node.entries[0].second.integer < 0)
                throw Malformed{"a negative reference"};
            node.type = Node::Type::Uid;
            node.uid = static_cast<uint64_t>(node.entries[0].second.integer);
            node.entries.clear();
        }
    } else if (name == "array") {
        node.type = Node::Type::Array;
        for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement())
            node.items.push_back(parseNode(child, depth + 1));
    } else if (name == "string") {
        node.text = elementText(element);
    } else if (name == "integer") {
        node.type = Node::Type::Integer;
        node.integer = parseInteger(elementText(element));
    } else if (name == "real") {
        node.type = Node::Type::Real;
        const std::string text = elementText(element);
        char* end = nullptr;
        // A number too large for a double is not refused but becomes infinity, for which
        // ArchiveValue::number gives none.
        node.real = std::strtod(text.c_str(), &end);
        if (text.empty() || !end || *end != '\0')
            throw Malformed{"a real is not a number"};
    } else if (name == "true" || name == "false") {
        node.type = Node::Type::Bool;
        node.boolean = name == "true";
    } else if (name == "date") {
        // The content of date and data elements is not kept. As archive objects they are dropped
        // with a log line; placed directly in a field they make the archive malformed.
        node.type = Node::Type::Date;
    } else if (name == "data") {
        node.type = Node::Type::Data;
    } else {
        throw Malformed{"an unknown element <" + name + ">"};
    }
    return node;
}

// Rebuilds values from the parsed object list. It holds the list by reference, so the list must
// outlive it. Broken structure throws and gives up the whole archive, while an object of an unread
// kind becomes null and the rest still loads.
class Decoder {
public:
    explicit Decoder(const std::vector<Node>& objects) : m_objects(objects) {}

    // A field or entry: a reference, or a plain number written in place.
    ArchiveValue value(const Node& node, int depth)
    {
        switch (node.type) {
        case Node::Type::Uid:
            return at(node.uid, depth);
        case Node::Type::Integer:
            return ArchiveValue::ofInteger(node.integer);
        case Node::Type::Real:
            return ArchiveValue::ofReal(node.real);
        case Node::Type::Bool:
            return ArchiveValue::ofBool(node.boolean);
        // Texts, arrays and dictionaries have to be entries of the object list, reached by
        // reference.
        default:
            throw Malformed{"a field holds neither a reference nor a number"};
        }
    }

    ArchiveValue at(uint64_t uid, int depth)
    {
        if (uid >= m_objects.size())
            throw Malformed{"a reference points past the objects"};
        if (depth > kMaxDepth)
            throw Malformed{"objects are nested too deeply"};
        if (uid == 0)
            return ArchiveValue::none();
        // Shared references are decoded once per use: a budget keeps a crafted graph from exploding.
        if (++m_decoded > 100000)
            throw Malformed{"too many objects"};
        const Node& node = m_objects[uid];
        switch (node.type) {
        case Node::Type::String:
            return ArchiveValue::ofText(node.text);
        case Node::Type::Integer:
            return ArchiveValue::ofInteger(node.integer);
        case Node::Type::Real:
            return ArchiveValue::ofReal(node.real);
        case Node::Type::Bool:
            return ArchiveValue::ofBool(node.boolean);
        case Node::Type::Dict:
            break;
        default:
            termsLog(kSdkTag, "Archive: object %llu is of a kind that is not read; dropped",
                     static_cast<unsigned long long>(uid));
            return ArchiveValue::none();
        }
        // m_active holds the objects on the path from the root to here. A chain 5, 7, 5 is a cycle
        // and throws; two fields that both refer to 7 are fine, since 7 is taken out again after
        // its first decoding. Without this a cycle would run on until the depth limit.
        if (!m_active.insert(uid).second)
            throw Malformed{"an object contains itself"};
        ArchiveValue result = instance(node, depth);
        m_active.erase(uid);
        return result;
    }

private:
    std::string className(const Node& node)
    {
        const Node* cls = node.get("$class");
        if (!cls || cls->type != Node::Type::Uid || cls->uid >= m_objects.size())
            throw Malformed{"an object has no class"};
        // If the reference hits an object that is not a Dict, get returns null and the check below
        // reports it.
        const Node* name = m_objects[cls->uid].get("$classname");
        if (!name || name->type != Node::Type::String)
            throw Malformed{"a class has no name"};
        return name->text;
    }

    ArchiveValue instance(const Node& node, int depth)
    {
        const std::string cls = className(node);
        if (cls == "NSDictionary" || cls == "NSMutableDictionary")
            return dictionary(node, depth);
        if (cls == "NSDate" || cls == "__NSDate") {
            const Node* time = node.get("NS.time");
            if (!time || (time->type != Node::Type::Real && time->type != Node::Type::Integer))
                throw Malformed{"a date has no time"};
            const double seconds = time->type == Node::Type::Real ? time->real : static_cast<double>(time->integer);
            // Back from the 2001 origin to 1970: a stored 60 gives 978307260.
            return ArchiveValue::ofDate(seconds + kArchiveDateOrigin);
        }
        if (cls == "NSString" || cls == "NSMutableString") {
            const Node* text = node.get("NS.string");
            if (!text || text->type != Node::Type::String)
                throw Malformed{"a text object has no text"};
            return ArchiveValue::ofText(text->text);
        }
        // The null returned here has a different effect by container: a dictionary leaves the
        // entry out, while a record keeps the field with a null value.
        if (!isRecordClass(cls)) {
            termsLog(kSdkTag, "Archive: an object of class '%s' is not read; dropped", cls.c_str());
            return ArchiveValue::none();
        }
        ArchiveObject object;
        object.className = cls;
        // The file order of the fields is kept, and $class is skipped because it is already held
        // in className.
        for (const auto& entry : node.entries)
            if (entry.first != "$class")
                object.add(entry.first, value(entry.second, depth + 1));
        return ArchiveValue::ofObject(std::move(object));
    }

    ArchiveValue dictionary(const Node& node, int depth)
    {
        const Node* keys = node.get("NS.keys");
        const Node* values = node.get("NS.objects");
        // The sizes must agree because the loop below uses one index for both arrays.
        if (!keys || !values || keys->type != Node::Type::Array || values->type != Node::Type::Array ||
            keys->items.size() != values->items.size())
            throw Malformed{"a dictionary's keys and values do not match"};
        ArchiveDictionary result;
        for (size_t i = 0; i < keys->items.size(); ++i) {
            // Keys go through the same decoding as values, so a key may be a plain string or a
            // text object. A null reference is not a text and costs only that entry.
            const ArchiveValue key = value(keys->items[i], depth + 1);
            if (key.kind != ArchiveValue::Kind::Text) {
                termsLog(kSdkTag, "Archive: a dictionary key is not a text; entry dropped");
                continue;
            }
            ArchiveValue entry = value(values->items[i], depth + 1);
            // When a key occurs twice, the later value that is not null wins.
            if (!entry.isNull())
                result[key.text] = std::move(entry);
        }
        return ArchiveValue::ofDictionary(std::move(result));
    }

    const std::vector<Node>& m_objects;
    std::set<uint64_t> m_active;
    size_t m_decoded = 0;
};

} // namespace

std::string writeKeyedArchive(const ArchiveDictionary& root)
{
    Encoder encoder;
    // The root is added first, right after the null placeholder, and so gets index 1; document
    // must come after it, when the list is complete.
    const size_t index = encoder.addDictionary(root);
    return encoder.document(index);
}

std::optional<ArchiveDictionary> readKeyedArchive(const std::string& bytes, std::string* reason)
{
    auto fail = [reason](const std::string& why) -> std::optional<ArchiveDictionary> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    tinyxml2::XMLDocument document;
    if (document.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS)
        return fail("not an XML property list");
    const tinyxml2::XMLElement* plist = document.RootElement();
    if (!plist || std::string(plist->Name()) != "plist" || !plist->FirstChildElement())
        return fail("not a property list");
    try {
        // The nodes copy their texts, so from here on nothing points into the XML document.
        const Node top = parseNode(plist->FirstChildElement(), 0);
        const Node* archiver = top.get("$archiver");
        const Node* objects = top.get("$objects");
        const Node* roots = top.get("$top");
        // The lookups above are harmless on a top node of another type, as they give null. Each
        // pointer is tested before its target is used, and the object list must not be empty.
        if (top.type != Node::Type::Dict || !archiver || archiver->type != Node::Type::String ||
            archiver->text != "NSKeyedArchiver" || !objects || objects->type != Node::Type::Array ||
            objects->items.empty() || !roots || roots->type != Node::Type::Dict)
            return fail("not a keyed archive");
        const Node* root = roots->get("root");
        if (!root || root->type != Node::Type::Uid)
            return fail("the archive has no root object");
        Decoder decoder(objects->items);
        // A root reference of 0 decodes to null and is refused by the kind check that follows.
        ArchiveValue value = decoder.at(root->uid, 0);
        if (value.kind != ArchiveValue::Kind::Dictionary || !value.dictionary)
            return fail("the root object is not a dictionary");
        // Copies the top-level map, since the decoded one is const; nested dictionaries and
        // records stay shared.
        return *value.dictionary;
    } catch (const Malformed& malformed) {
        return fail(malformed.reason);
    }
}

} // namespace terms
