-- A case table of the "utf8" library as scripts use it: each case calls one function with its
-- arguments and lists the results it must give. Prints one line per failing case and a summary,
-- and fails the run when any case failed.
local cases = {
    { "len", { "héllo wörld" }, { 11 } },
    { "len", { "中文😀\xFF" }, { 4 } },
    { "sub", { "aé中😀b", 2, -2 }, { "é中😀" } },
    { "sub", { "aé中😀b", -100, 100 }, { "aé中😀b" } },
    { "reverse", { "aé中😀" }, { "😀中éa" } },
    { "upper", { "ǆemal façade" }, { "ǄEMAL FAÇADE" } },
    { "title", { "ǆemal" }, { "ǅEMAL" } },
    { "lower", { "ÀÉÎ" }, { "àéî" } },
    { "fold", { "ΣΑΣ" }, { "σασ" } },
    { "upper", { 0x1C6 }, { 0x1C4 } },
    { "byte", { "aé中😀", 1, -1 }, { 97, 233, 20013, 128512 } },
    { "char", { 72, 233, 0x4E2D, 0x1F600 }, { "Hé中😀" } },
    { "escape", { "%x{4E2D}%u{233}%65%%" }, { "中éA%" } },
    { "insert", { "aé中", 2, "-" }, { "a-é中" } },
    { "remove", { "aé中😀", 2, 3 }, { "a😀" } },
    { "charpos", { "aé中😀", 3 }, { 4, 20013 } },
    { "charpos", { "aé中😀", 3, 1 }, { 4, 20013 } },
    { "next", { "aé中😀", 4 }, { 7, 128512 } },
    { "width", { "中文abc" }, { 7 } },
    { "width", { "¡", true }, { 2 } },
    { "widthindex", { "a中b", 3 }, { 2, 2 } },
    { "widthindex", { "a中b", 9 }, { 4 } },
    { "ncasecmp", { "HÉLLO", "héllo" }, { 0 } },
    { "ncasecmp", { "ab", "abc" }, { -1 } },
    { "find", { "héllo wörld", "w(ö)r" }, { 7, 9, "ö" } },
    { "find", { "héllo wörld", "ö", 1, true }, { 8, 8 } },
    { "match", { "日本語 テキスト", "()%s()" }, { 4, 5 } },
    { "match", { "key = välue", "(%w+)%s*=%s*(%w+)" }, { "key", "välue" } },
    { "gsub", { "héllo wörld", "(%a+)", "<%1>" }, { "<héllo> <wörld>", 2 } },
    { "gsub", { "aé中", ".", { ["é"] = "E" } }, { "aE中", 3 } },
}

local function show(values, count)
    local texts = {}
    for i = 1, count do
        texts[i] = type(values[i]) == "string" and ("'" .. values[i] .. "'") or tostring(values[i])
    end
    return table.concat(texts, ", ")
end

local failed = 0
for _, case in ipairs(cases) do
    local name, arguments, expected = case[1], case[2], case[3]
    local results = { pcall(utf8[name], table.unpack(arguments)) }
    local ok = table.remove(results, 1)
    local same = ok and #results == #expected
    for i = 1, #expected do
        same = same and results[i] == expected[i]
    end
    if not same then
        failed = failed + 1
        print("utf8." .. name .. "(" .. show(arguments, #arguments) .. ") gave " .. show(results, #results) ..
              ", expected " .. show(expected, #expected))
    end
end

local words = {}
for word in utf8.gmatch("один два три", "%a+") do
    words[#words + 1] = word
end
if table.concat(words, ",") ~= "один,два,три" then
    failed = failed + 1
    print("utf8.gmatch gave " .. table.concat(words, ","))
end

print("utf8 cases: " .. (#cases + 1 - failed) .. " passed, " .. failed .. " failed")
assert(failed == 0, "utf8 cases failed")
