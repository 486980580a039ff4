#vertex World
#fragment YUVA
