-- The script framework of the demo game. The engine calls:
--   update( worldTime, unmodifiedTime )  once per world step: resumes the threads that are due;
--   dispatch( handler, args )            to run a trigger handler as a new thread;
--   SetCurrentLine()                     to learn the script position of the running action call;
--   notifyExistingWaiters( name[, timedOut] ) to wake the threads waiting for an event;
--   killWaitUntilThreads( name )         to end the threads waiting for an event.
-- Scripts start threads with thread( func, ... ), pause them with wait( seconds[, tag] ) and
-- waitUntil( name[, tag] ), and end tagged threads with killTaggedThreads( tag ). waitUntil gives back
-- the name, whether the engine's wait timed out, and the result its condition stored in
-- NotifyResultsTable (the thing or control it found), when there is one.

GameState = GameState or
{
	LocationName = "",
	CompletedRunsCache = 0,
	SpentShrinePointsCache = 0,
	MaxMetaUpgradeCostCache = 0,
}

-- Threads waiting for a time, in the order they started waiting: { thread, resumeTime,
-- unmodifiedTime, threadInfo = { name, source, currentline }, tag }.
_threads = _threads or {}
-- Threads waiting for a named event: name -> list of { thread, ThreadInfo, tag }.
_eventListeners = _eventListeners or {}
_worldTime = _worldTime or 0
_unmodifiedTime = _unmodifiedTime or 0
_currentLine = 0
_currentStackLevel = 0
_currentFileName = ""

local runningThread = nil

-- Where the script that called wait or waitUntil stands.
local function ThreadInfo( name )
	local info = debug.getinfo( 3, "Sl" )
	return { name = name or "thread", source = info and info.short_src or "?", currentline = info and info.currentline or 0 }
end

-- Resumes a thread; an error in it is raised again with the thread's own traceback, so the engine
-- reports where the script failed.
local function Resume( thread, ... )
	local previous = runningThread
	runningThread = thread
	local ok, message = coroutine.resume( thread, ... )
	runningThread = previous
	if not ok then
		error( debug.traceback( thread, tostring( message ) ), 0 )
	end
	return message
end

function thread( func, ... )
	return Resume( coroutine.create( func ), ... )
end

function dispatch( handler, args )
	return Resume( coroutine.create( handler ), args )
end

function wait( seconds, tag )
	local current = coroutine.running()
	table.insert( _threads, { thread = current, resumeTime = _worldTime + ( seconds or 0 ), unmodifiedTime = _unmodifiedTime,
		threadInfo = ThreadInfo( tag ), tag = tag } )
	return coroutine.yield()
end

function waitUntil( name, tag )
	local listeners = _eventListeners[name]
	if listeners == nil then
		listeners = {}
		_eventListeners[name] = listeners
	end
	table.insert( listeners, { thread = coroutine.running(), ThreadInfo = ThreadInfo( name ), tag = tag } )
	return coroutine.yield()
end

-- Wakes the threads waiting for the event, in the order they began to wait; a thread that waits
-- again while they wake waits for the next notification.
function notifyExistingWaiters( name, timedOut )
	local listeners = _eventListeners[name]
	if listeners == nil then
		return
	end
	_eventListeners[name] = nil
	local result = NotifyResultsTable and NotifyResultsTable[name]
	for _, listener in ipairs( listeners ) do
		Resume( listener.thread, name, timedOut == true, result )
	end
end

function killWaitUntilThreads( name )
	_eventListeners[name] = nil
end

function killTaggedThreads( tag )
	local kept = {}
	for _, waiting in ipairs( _threads ) do
		if waiting.tag ~= tag then
			table.insert( kept, waiting )
		end
	end
	_threads = kept
end

function update( worldTime, unmodifiedTime )
	_worldTime = worldTime
	_unmodifiedTime = unmodifiedTime
	local due = {}
	local waiting = {}
	for _, entry in ipairs( _threads ) do
		if entry.resumeTime <= worldTime then
			table.insert( due, entry )
		else
			table.insert( waiting, entry )
		end
	end
	_threads = waiting
	for _, entry in ipairs( due ) do
		Resume( entry.thread )
	end
end

-- The first script frame of the running thread, skipping the engine's own chunk and this function.
function SetCurrentLine()
	local thread = runningThread
	local level = 0
	while true do
		local info
		if thread then
			info = debug.getinfo( thread, level, "Slf" )
		else
			info = debug.getinfo( level, "Slf" )
		end
		if info == nil then
			break
		end
		if info.what ~= "C" and info.func ~= SetCurrentLine and info.source ~= "chunk" and info.source ~= "=chunk" then
			_currentLine = info.currentline
			_currentStackLevel = level
			_currentFileName = info.short_src
			return
		end
		level = level + 1
	end
	_currentLine = 0
	_currentStackLevel = 0
	_currentFileName = ""
end
