-- Fails inside a function, so the report names this file and the line of the failing index.
local function inner(room)
    return room.exits.north
end

print("before the failure")
inner({})
print("never printed")
