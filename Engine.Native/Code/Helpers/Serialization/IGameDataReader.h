#pragma once
// The engine's abstract reader of a parsed data document: a forward-only cursor over nested
// objects. A record is read as NextField until false (plain fields through GetKey and the typed
// getters), then NextObject into the nested object (or SkipToEnd and NextObject to leave it).
// Texts handed out stay valid while the reader lives. Type mismatches are not errors: the getters
// convert, and an unsuitable value gives null or 0.
#include <cstdint>

namespace vel
{

class IGameDataReader
{
public:
    // Enters the next object-valued entry (IsObject 1) or leaves the current object when it has
    // no entries left (IsObject 3); false when the walk is over.
    virtual bool NextObject() = 0;
    // NextObject until an object named `name` has been entered, at any depth below the position.
    virtual bool FindObject(const char* name) = 0;
    // Steps to the next plain field of the current object; false at its end and at an
    // object-valued entry (which GetKey then names).
    virtual bool NextField() = 0;
    // NextField until false; true when the current object has no entries left.
    virtual bool SkipToEnd() = 0;
    virtual bool IsAtEnd() const = 0;
    virtual const char* GetKey() const = 0;
    // What the last NextObject did: 0 nothing, 1 entered an object, 3 left one.
    virtual uint8_t IsObject() const = 0;
    // NextField until the key is `name`; that field's GetString, or null.
    virtual const char* FindField(const char* name) = 0;
    virtual const char* GetString() = 0;
    virtual float GetFloat() const = 0;
    virtual int GetInt() const = 0;
    virtual ~IGameDataReader() = default;
};

}  // namespace vel
