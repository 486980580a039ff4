-- A watch fixture for the Script page: one table of every row kind, a thread waiting with a tag
-- that names a thing id, and a listener of an event.
BarWatch = { Alpha = 1.23456, Beta = true, Empty = { }, Items = { 1, 2 } }
thread( function() wait( 100, "BarTag 7" ) end )
thread( function() waitUntil( "BarEvent" ) end )
