-- A traced door opening at line 40 and an untraced one through an ignored name.
function OpenDoor( door, instant )
	newFunctionCall( "call" )
end

function Random()
	newFunctionCall( "call" )
end

print( "verbose:", verboseLogging )





























OpenDoor( { Name = "Door01" }, false )
print( "traced line:", lastGoodThreadInfo.currentline )
Random()
print( "after Random:", lastGoodThreadInfo.currentline )
