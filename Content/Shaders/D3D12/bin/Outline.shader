#vertex World
#fragment Outline
