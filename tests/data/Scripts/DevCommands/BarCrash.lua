-- A script that fails on its third line, for the Script page's latest-crash tab.
BarWatch = { Alpha = 1 }
error( "BarCrash failed on purpose" )
