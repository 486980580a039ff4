-- Lists the libraries of a state opened as the engine opens it, and fails unless they are exactly
-- the engine's nine.
local expected = { "_G", "bit32", "coroutine", "debug", "luabins", "math", "string", "table", "utf8" }
local found = {}
for name, value in pairs(_G) do
    if type(value) == "table" then
        found[#found + 1] = name
    end
end
table.sort(found)
print("libraries: " .. table.concat(found, " "))
assert(#found == #expected, "expected nine libraries")
for i, name in ipairs(expected) do
    assert(found[i] == name, "unexpected library " .. tostring(found[i]))
end
assert(package == nil and io == nil and os == nil)
print("luabins " .. luabins._VERSION)
