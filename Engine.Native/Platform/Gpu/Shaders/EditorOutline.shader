#vertex World
#fragment EditorOutline
